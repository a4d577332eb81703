// Reading a saved state in the framework's binary XML form, for both framework-based
// plug-ins. A host hands back the bytes of a project file as they are; the framework's
// own reader trusts two things that a damaged file breaks, so they are checked first.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <string>

namespace tavirro
{
inline constexpr juce::uint32 kBinaryXmlMagic = 0x21324356;

// True when the stored text length runs past the blob's end: the blob was cut short, and
// what is left of it would lose whatever the missing part held.
inline bool isCutShort(const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8) return false;
    if (juce::ByteOrder::littleEndianInt(data) != kBinaryXmlMagic) return false;
    const juce::uint32 length = juce::ByteOrder::littleEndianInt(juce::addBytesToPointer(data, 4));
    return static_cast<juce::int32>(length) > 0 && length > static_cast<juce::uint32>(sizeInBytes - 8);
}

// False when the stored text is not valid UTF-8. The framework turns the bytes into text
// without checking their encoding, and its XML parser then steps over the end of a text
// whose last multi-byte sequence is cut or malformed.
inline bool hasReadableText(const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8) return true;
    if (juce::ByteOrder::littleEndianInt(data) != kBinaryXmlMagic) return true;
    const auto length =
        static_cast<juce::int32>(juce::ByteOrder::littleEndianInt(juce::addBytesToPointer(data, 4)));
    if (length <= 0) return true;
    const int available = juce::jmin(sizeInBytes - 8, length);
    return juce::CharPointer_UTF8::isValidString(static_cast<const char*>(data) + 8, available);
}

// The framework's number readers overflow a signed integer on an exponent of many digits
// and on a negative whole number beyond the 32-bit range. Neither is ever written by the
// plug-ins; in a damaged state such a number is brought into range before it is read:
// the exponent to three digits (still beyond any double), the whole number to its limit.
inline std::string withNumbersInRange(const std::string& text)
{
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();)
    {
        const char c = text[i];
        if ((c == 'e' || c == 'E') && i > 0 && (digit(text[i - 1]) || text[i - 1] == '.'))
        {
            out += c;
            ++i;
            if (i < text.size() && (text[i] == '+' || text[i] == '-')) out += text[i++];
            std::size_t end = i;
            while (end < text.size() && digit(text[end])) ++end;
            out += end - i > 4 ? std::string("999") : text.substr(i, end - i);
            i = end;
            continue;
        }
        if (c == '-' && i + 1 < text.size() && digit(text[i + 1]) && (i == 0 || !digit(text[i - 1])))
        {
            std::size_t end = i + 1;
            while (end < text.size() && digit(text[end])) ++end;
            const bool whole =
                end == text.size() || (text[end] != '.' && text[end] != 'e' && text[end] != 'E');
            const std::string digits = text.substr(i + 1, end - i - 1);
            const std::size_t first = digits.find_first_not_of('0');
            const std::string significant = first == std::string::npos ? "0" : digits.substr(first);
            if (whole &&
                (significant.size() > 10 || (significant.size() == 10 && significant >= "2147483648")))
                out += "-2147483647";
            else
                out += text.substr(i, end - i);
            i = end;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

inline void bringNumbersIntoRange(juce::XmlElement& element)
{
    for (int i = 0; i < element.getNumAttributes(); ++i)
    {
        const std::string value = element.getAttributeValue(i).toStdString();
        const std::string safe = withNumbersInRange(value);
        if (safe != value)
            element.setAttribute(element.getAttributeName(i), juce::String::fromUTF8(safe.c_str()));
    }
    for (auto* child : element.getChildIterator()) bringNumbersIntoRange(*child);
}

// The state's XML, or nothing for a blob that is not a whole, readable binary XML state.
inline std::unique_ptr<juce::XmlElement> readStateXml(const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0) return nullptr;
    if (isCutShort(data, sizeInBytes) || !hasReadableText(data, sizeInBytes)) return nullptr;
    auto xml = juce::AudioProcessor::getXmlFromBinary(data, sizeInBytes);
    if (xml != nullptr) bringNumbersIntoRange(*xml);
    return xml;
}
} // namespace tavirro
