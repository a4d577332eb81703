// Reading a saved state in the framework's binary XML form, for both framework-based
// plug-ins. A host hands back the bytes of a project file as they are; the framework's
// own reader trusts two things that a damaged file breaks, so they are checked first.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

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

// The state's XML, or nothing for a blob that is not a whole, readable binary XML state.
inline std::unique_ptr<juce::XmlElement> readStateXml(const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0) return nullptr;
    if (isCutShort(data, sizeInBytes) || !hasReadableText(data, sizeInBytes)) return nullptr;
    return juce::AudioProcessor::getXmlFromBinary(data, sizeInBytes);
}
} // namespace tavirro
