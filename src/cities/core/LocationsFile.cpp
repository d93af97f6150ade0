#include "LocationsFile.h"

namespace cirrovane {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

[[nodiscard]] bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

[[nodiscard]] std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Splits one line into its fields.
[[nodiscard]] std::vector<std::string> SplitLine(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t pos = 0;
    while (true) {
        while (pos < line.size() && IsBlank(line[pos]))
            ++pos;
        std::string field;
        if (pos < line.size() && line[pos] == '"') {
            ++pos;
            while (pos < line.size()) {
                if (line[pos] != '"') {
                    field.push_back(line[pos++]);
                } else if (pos + 1 < line.size() && line[pos + 1] == '"') {
                    field.push_back('"');
                    pos += 2;
                } else {
                    ++pos;
                    break;
                }
            }
            const auto comma = line.find(',', pos);
            pos = comma == std::string_view::npos ? line.size() : comma;
        } else {
            const auto comma = line.find(',', pos);
            const auto end = comma == std::string_view::npos ? line.size() : comma;
            field = TrimBlanks(line.substr(pos, end - pos));
            pos = end;
        }
        fields.push_back(std::move(field));
        if (pos >= line.size())
            break;
        ++pos; // the comma
    }
    return fields;
}

} // namespace

std::vector<LocationRecord> ReadLocations(std::string_view fileText) {
    if (fileText.substr(0, kUtf8Bom.size()) == kUtf8Bom)
        fileText.remove_prefix(kUtf8Bom.size());

    std::vector<LocationRecord> records;
    while (!fileText.empty()) {
        const auto lf = fileText.find('\n');
        auto line = fileText.substr(0, lf);
        fileText.remove_prefix(lf == std::string_view::npos ? fileText.size() : lf + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (TrimBlanks(line).empty())
            continue;
        auto fields = SplitLine(line);
        if (fields.size() < 3)
            continue;
        records.push_back({std::move(fields[0]), std::move(fields[1]), std::move(fields[2])});
    }
    return records;
}

} // namespace cirrovane
