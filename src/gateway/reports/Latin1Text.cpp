#include "Latin1Text.h"

#include <QList>

namespace cirrovane::gateway {

namespace {

// Punctuation and symbols the weather service's texts use that Latin-1 lacks.
const char* Spelling(char32_t c) {
    switch (c) {
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2013:
    case 0x2212:
        return "-";
    case 0x2014:
    case 0x2015:
        return "--";
    case 0x2018:
    case 0x2019:
    case 0x201A:
    case 0x201B:
    case 0x2032:
    case 0x02BB:
    case 0x02BC:
        return "'";
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x201F:
    case 0x2033:
        return "\"";
    case 0x2026:
        return "...";
    case 0x2022:
        return "*";
    case 0x2044:
        return "/";
    case 0x20AC:
        return "EUR";
    case 0x2122:
        return "(TM)";
    case 0x2248:
        return "~";
    case 0x2264:
        return "<=";
    case 0x2265:
        return ">=";
    case 0x2002:
    case 0x2003:
    case 0x2009:
    case 0x200A:
    case 0x202F:
        return " ";
    case 0x200B:
    case 0xFEFF:
        return ""; // zero-width: nothing visible is lost
    default:
        return nullptr;
    }
}

void Append(std::string& out, char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
        out += ' ';
        return;
    }
    if (c < 0x100) {
        out += static_cast<char>(static_cast<unsigned char>(c));
        return;
    }
    if (const char* spelt = Spelling(c)) {
        out += spelt;
        return;
    }
    // A letter with marks Latin-1 lacks ("ő", "ā") keeps its base letter and any mark
    // Latin-1 can hold.
    const QString decomposed = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_D);
    std::string base;
    for (char32_t part : decomposed.toUcs4()) {
        if (part < 0x100 && part >= 0x20)
            base += static_cast<char>(static_cast<unsigned char>(part));
        else if (part < 0x300 || part > 0x36F) // combining marks may go, nothing else
            return void(out += '?');
    }
    out += base.empty() ? std::string("?") : base;
}

std::string Convert(const QString& text, bool keepLines) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    const QList<uint> points = text.toUcs4();
    for (qsizetype i = 0; i < points.size(); ++i) {
        const char32_t c = points[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < points.size() && points[i + 1] == '\n')
                ++i;
            out += keepLines ? "\r\n" : " ";
            continue;
        }
        Append(out, c);
    }
    return out;
}

} // namespace

std::string ToLatin1Line(const QString& text) {
    return Convert(text, false);
}

std::string ToLatin1Lines(const QString& text) {
    return Convert(text, true);
}

} // namespace cirrovane::gateway
