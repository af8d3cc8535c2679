/*
 * Edits the text of a one-line input field so that it holds only what its content type and
 * character limit allow. Each change made here runs the whole text through filtered(). Typing and
 * backspace go on through setText(), which tells the listeners when the result differs;
 * setTextWithoutNotify() filters in the same way but stays silent.
 */
#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "platform/Widgets.h"

namespace platform {

namespace {

// Length of the UTF-8 sequence that starts with this byte (1 for stray continuation bytes).
size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

std::string InputField::filtered(const std::string& s) const {
    std::string out;
    size_t chars = 0;
    bool seenPoint = false;
    for (size_t i = 0; i < s.size();) {
        // A sequence cut off at the end of the string is taken as the bytes that are left, so the
        // index never passes the end.
        const size_t len = std::min(sequenceLength(static_cast<unsigned char>(s[i])), s.size() - i);
        const std::string piece = s.substr(i, len);
        i += len;
        // The limit counts accepted characters, not bytes, so a two-byte letter uses one place and
        // rejected input none. Zero or less means no limit.
        if (characterLimit_ > 0 && chars >= static_cast<size_t>(characterLimit_)) break;
        const unsigned char c = static_cast<unsigned char>(piece[0]);
        bool accept = false;
        switch (contentType_) {
            case InputContentType::Standard:
                accept = len > 1 || c >= 0x20;  // no control characters in a one-line field
                break;
            case InputContentType::Alphanumeric:
                accept = len == 1 && std::isalnum(c);
                break;
            case InputContentType::IntegerNumber:
                // The sign counts as leading when nothing has been accepted before it: "x-5" gives
                // "-5", while "5-3" gives "53".
                accept = len == 1 && (std::isdigit(c) || (c == '-' && out.empty()));
                break;
            case InputContentType::DecimalNumber:
                accept = len == 1 &&
                         (std::isdigit(c) || (c == '-' && out.empty()) || (c == '.' && !seenPoint));
                // Later points are dropped: "1.2.3" becomes "1.23".
                if (accept && c == '.') seenPoint = true;
                break;
        }
        if (!accept) continue;
        out += piece;
        ++chars;
    }
    return out;
}

void InputField::setText(std::string t) {
    std::string f = filtered(t);
    // Compared after filtering, so typing a refused character does not fire onValueChanged.
    if (f == text_) return;
    text_ = std::move(f);
    onValueChanged.invoke(text_);
}

void InputField::setTextWithoutNotify(std::string t) {
    text_ = filtered(t);
}

void InputField::appendText(const std::string& typed) {
    // Filters old and new text together, so the limit, sign and point rules see what is already
    // there: "1.5" plus ".2" gives "1.52".
    setText(text_ + typed);
}

void InputField::backspace() {
    if (text_.empty()) return;
    size_t i = text_.size() - 1;
    // UTF-8 continuation bytes have the top bits 10. Stepping over them removes a whole character
    // instead of leaving half of one.
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80)
        --i;  // back to the lead byte
    setText(text_.substr(0, i));
}

std::string InputField::describe() const {
    return fmt::format("\"{}\"{}{}", text_, focused_ ? " focused" : "",
                       interactable_ ? "" : " not interactable");
}

}  // namespace platform
