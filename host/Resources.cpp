/*
 * Builds two in-memory directory trees from embedded file tables and answers path lookups on them.
 * Each getter fills its own static set on first call and hands out a pointer to that set's index,
 * a map from full path to entry. Lookups go through openResource, which normalises the path and
 * searches the index; the trees themselves are not walked. getDocumentation sits on top, turning a
 * registry position into a text path and then into a string.
 */
#include "Resources.h"

#include "TavirRegistry.h"

#include <exception>
#include <system_error>
#include <vector>

namespace taviromnivar
{
ResourceEntry* ResourceDirectory::addFile(const std::string& name, const unsigned char* begin,
                                          const unsigned char* end)
{
    // The list keeps earlier elements where they are when it grows, so the target pointers stay
    // good. A vector here would leave them dangling.
    files.push_back({begin, end});
    ResourceEntry& entry = children[name];
    entry.target = &files.back();
    entry.isFile = true;
    return &entry;
}

std::pair<ResourceDirectory*, ResourceEntry*> ResourceDirectory::addSubdirectory(const std::string& name)
{
    // A list for the same reason as the files: entries and the builder's own map hold this address
    // while more siblings are added.
    subdirectories.emplace_back();
    ResourceEntry& entry = children[name];
    entry.target = &subdirectories.back();
    entry.isFile = false;
    return {&subdirectories.back(), &entry};
}

namespace
{
// rootEntry points at the root member of the same object, so a copied or moved set would still
// refer to the old root. Both sets are function statics and stay in place.
struct ResourceSet
{
    ResourceDirectory root;
    ResourceEntry rootEntry{&root, false};
    ResourceIndex index;
};

// Builds a set from a generated table: every directory on the way to each file is
// created once and entered in the index under its full path.
const ResourceIndex* buildResourceSet(ResourceSet& set, EmbeddedFileTable table,
                                      const std::string& filesFolder)
{
    // The root sits under the empty path, which is also what "/" becomes after normalising.
    set.index[""] = &set.rootEntry;
    std::map<std::string, ResourceDirectory*> directories{{"", &set.root}};
    // The folder of the set's files exists even while it holds no file.
    std::vector<std::string> paths{filesFolder + "/"};
    for (std::size_t i = 0; i < table.count; ++i) paths.emplace_back(table.files[i].path);
    // paths[0] is the folder itself, so paths[i] belongs to table.files[i - 1].
    for (std::size_t i = 0; i < paths.size(); ++i)
    {
        const std::string& path = paths[i];
        ResourceDirectory* parent = &set.root;
        std::string sofar;
        std::size_t start = 0;
        // Only text before a slash becomes a directory. "res/tqpdoc/a.txt" gives "res", then
        // "res/tqpdoc", and leaves start at the "a" of the file name.
        for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', start))
        {
            const std::string part = path.substr(start, slash - start);
            sofar = sofar.empty() ? part : sofar + "/" + part;
            auto found = directories.find(sofar);
            if (found == directories.end())
            {
                auto [directory, entry] = parent->addSubdirectory(part);
                set.index[sofar] = entry;
                found = directories.emplace(sofar, directory).first;
            }
            parent = found->second;
            start = slash + 1;
        }
        // The folder path ends in a slash, so the loop has already created all of it and no file
        // remains to add.
        if (i == 0) continue;
        const unsigned char* begin = table.files[i - 1].data;
        set.index[path] = parent->addFile(path.substr(start), begin, begin + table.files[i - 1].size);
    }
    return &set.index;
}
} // namespace

ResourceFilesystem getDocResources()
{
    // The set is declared before the index that points into it. Initialisation of a local static
    // runs once even when threads call together.
    static ResourceSet set;
    static const ResourceIndex* const index = buildResourceSet(set, buildDocResourceTable(), "res/tqpdoc");
    return {index};
}

ResourceFilesystem getUiResources()
{
    static ResourceSet set;
    static const ResourceIndex* const index = buildResourceSet(set, buildUiResourceTable(), "res");
    return {index};
}

std::string normaliseResourcePath(std::string path)
{
    // A slash is kept only after a character that is not a slash, so "//res//a/" becomes "res/a/"
    // and the last loop makes it "res/a".
    std::string result;
    result.reserve(path.size());
    for (char c : path)
        if (c != '/' || (!result.empty() && result.back() != '/')) result += c;
    while (!result.empty() && result.back() == '/') result.pop_back();
    return result;
}

std::optional<ResourceEntry> openResource(ResourceFilesystem filesystem, std::string path)
{
    if (filesystem.index == nullptr) return std::nullopt;
    path = normaliseResourcePath(std::move(path));
    const auto it = filesystem.index->find(path);
    if (it == filesystem.index->end()) return std::nullopt;
    // The entry is copied out, but its target still points into the set.
    return *it->second;
}

bool isResourceFile(ResourceFilesystem filesystem, const std::string& path)
{
    const auto entry = openResource(filesystem, path);
    return entry && entry->isFile;
}

std::pair<const unsigned char*, const unsigned char*> openResourceFile(ResourceFilesystem filesystem,
                                                                       const std::string& path)
{
    const auto entry = openResource(filesystem, path);
    if (!entry || !entry->isFile)
        throw std::system_error(std::make_error_code(std::errc::no_such_file_or_directory), path);
    const ResourceFileData* data = entry->file();
    return {data->begin, data->end};
}

std::string getDocumentation(int32 registryIndex)
{
    const auto& records = TavirRegistry::registry().registry;
    // A position outside the registry gives an empty text, so callers may pass -1.
    if (registryIndex < 0 || registryIndex >= static_cast<int32>(records.size())) return {};
    const std::string name = records[static_cast<std::size_t>(registryIndex)].name;
    const ResourceFilesystem docs = getDocResources();
    const std::string path = "res/tqpdoc/" + name + ".txt";
    if (!isResourceFile(docs, path)) return {};
    try
    {
        const auto [begin, end] = openResourceFile(docs, path);
        return std::string(reinterpret_cast<const char*>(begin), reinterpret_cast<const char*>(end));
    }
    catch (const std::exception&)
    {
        return {};
    }
}
} // namespace taviromnivar
