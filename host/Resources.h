// The plug-in's read-only resource sets (documentation texts, interface fonts and
// icons), addressed by path like a small file system and built on first use.
#pragma once

#include "TavirOmnivarBase.h"

#include <cstddef>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace taviromnivar
{
struct EmbeddedFile
{
    const char* path;
    const unsigned char* data;
    std::size_t size;
};
struct EmbeddedFileTable
{
    const EmbeddedFile* files;
    std::size_t count;
};
// Generated at build time from res/.
EmbeddedFileTable buildDocResourceTable();
EmbeddedFileTable buildUiResourceTable();

struct ResourceFileData
{
    const unsigned char* begin;
    const unsigned char* end;
};

struct ResourceDirectory;

struct ResourceEntry
{
    const void* target = nullptr;
    bool isFile = false;

    const ResourceFileData* file() const
    {
        return isFile ? static_cast<const ResourceFileData*>(target) : nullptr;
    }
    const ResourceDirectory* directory() const
    {
        return isFile ? nullptr : static_cast<const ResourceDirectory*>(target);
    }
};

struct ResourceDirectory
{
    std::list<ResourceFileData> files;
    std::list<ResourceDirectory> subdirectories;
    std::map<std::string, ResourceEntry> children;

    ResourceEntry* addFile(const std::string& name, const unsigned char* begin, const unsigned char* end);
    std::pair<ResourceDirectory*, ResourceEntry*> addSubdirectory(const std::string& name);
};

using ResourceIndex = std::map<std::string, const ResourceEntry*>;

struct ResourceFilesystem
{
    const ResourceIndex* index = nullptr;
};

ResourceFilesystem getDocResources();
ResourceFilesystem getUiResources();

// Leading and trailing "/" removed, inner runs of "/" collapsed to one.
std::string normaliseResourcePath(std::string path);
std::optional<ResourceEntry> openResource(ResourceFilesystem filesystem, std::string path);
bool isResourceFile(ResourceFilesystem filesystem, const std::string& path);
// The file's bytes; throws std::system_error (no such file or directory) otherwise.
std::pair<const unsigned char*, const unsigned char*> openResourceFile(ResourceFilesystem filesystem,
                                                                       const std::string& path);

// The documentation text of the registry record at that position, or "".
std::string getDocumentation(int32 registryIndex);
} // namespace taviromnivar
