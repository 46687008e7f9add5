// Text and names made safe for a JSON document.
#include "cli/JsonText.h"

#include <cstddef>
#include <optional>

#include "platform/TextEncoding.h"

namespace sw::cli {
namespace {

constexpr char HexDigits[] = "0123456789abcdef";

void AppendHex(std::string& out, unsigned char c) {
  out += HexDigits[c >> 4U];
  out += HexDigits[c & 0x0FU];
}

}  // namespace

std::string JsonSafe(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = platform::Utf8SequenceLength(text, at);
    if (length == 0) {
      out += "\\x";
      AppendHex(out, static_cast<unsigned char>(text[at]));
      ++at;
    } else {
      out.append(text.substr(at, length));
      at += length;
    }
  }
  return out;
}

void PutName(nlohmann::ordered_json& object, const std::string& key, std::string_view text) {
  if (std::optional<std::string> unicode = platform::Utf8OfText(text)) {
    object[key] = *std::move(unicode);
  } else {
    object[key] = JsonSafe(text);
    std::string hex;
    for (const char c : text) {
      AppendHex(hex, static_cast<unsigned char>(c));
    }
    object[key + "Bytes"] = hex;
  }
}

}  // namespace sw::cli
