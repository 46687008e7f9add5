// Messages broken into lines between words, and inside a path only after a separator.
#include "platform/gui/MessageLines.h"

#include <sstream>
#include <vector>

namespace sw::platform {
namespace {

// The result has one part more than text has separators: adjacent ones give an empty part between
// them, so that runs of blanks and blank lines survive.
std::vector<std::string> Split(const std::string& text, char at) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, at)) {
    parts.push_back(part);
  }
  // getline yields nothing after a final separator, and nothing for an empty text; the missing
  // empty part is added here, so "a\n" gives "a" and "".
  if (text.empty() || text.back() == at) {
    parts.emplace_back();
  }
  return parts;
}

// The word's pieces, each ending with its separator (the last one maybe without).
std::vector<std::string> PathPieces(const std::string& word) {
  // Starting with one empty piece keeps back() valid; "C:\ab\cdef" gives "C:\", "ab\" and "cdef".
  std::vector<std::string> pieces(1);
  for (const char c : word) {
    pieces.back() += c;
    if (c == '/' || c == '\\') {
      pieces.emplace_back();
    }
  }
  if (pieces.back().empty()) {
    pieces.pop_back();
  }
  return pieces;
}

// Fills line_ word by word and moves it to lines_ when the next piece no longer fits. It keeps
// only a reference to widthOf, which must outlive it.
class LineBreaker {
 public:
  LineBreaker(int maxWidth, const std::function<int(const std::string&)>& widthOf)
      : maxWidth_(maxWidth), widthOf_(widthOf) {}

  void Paragraph(const std::string& paragraph) {
    for (const std::string& word : Split(paragraph, ' ')) {
      Word(word);
    }
    EndLine();
  }

  std::string Text() const {
    std::string text;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      text += (i == 0 ? "" : "\n") + lines_[i];
    }
    return text;
  }

 private:
  bool Fits(const std::string& line) const { return widthOf_(line) <= maxWidth_; }

  void Word(const std::string& word) {
    // started_ tells a line that begins with an empty word from one not begun, so that a leading
    // blank is kept.
    const std::string joined = started_ ? line_ + " " + word : word;
    if (Fits(joined)) {
      Take(joined);
      return;
    }
    bool first = true;
    // With one unit per character and maxWidth 10, "Datei C:\ab\cdef" becomes "Datei C:\" (9) and
    // "ab\cdef" (7), as "Datei C:\ab\" would take 12.
    for (const std::string& piece : PathPieces(word)) {
      const std::string next = first && started_ ? line_ + " " + piece : line_ + piece;
      if (!started_ || Fits(next)) {
        Take(next);
      } else {
        EndLine();
        Take(piece);
      }
      first = false;
    }
  }

  void Take(std::string line) {
    line_ = std::move(line);
    started_ = true;
  }

  void EndLine() {
    lines_.push_back(line_);
    line_.clear();
    started_ = false;
  }

  int maxWidth_;
  const std::function<int(const std::string&)>& widthOf_;
  std::vector<std::string> lines_;
  std::string line_;
  bool started_ = false;
};

}  // namespace

std::string BreakMessage(const std::string& text, int maxWidth,
                         const std::function<int(const std::string&)>& widthOf) {
  LineBreaker breaker(maxWidth, widthOf);
  for (const std::string& paragraph : Split(text, '\n')) {
    breaker.Paragraph(paragraph);
  }
  return breaker.Text();
}

}  // namespace sw::platform
