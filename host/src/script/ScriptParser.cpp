/*
 * Reads script text into commands with typed arguments, and quotes text so that it can be read
 * back. Reader walks the characters once and counts lines, while parseScript looks at the next
 * character to choose the kind of token. The first word after a ';' names a command and what
 * follows becomes its arguments, with bare words typed by addWord. The first syntax error discards
 * the commands gathered so far, so a caller gets the whole script or nothing.
 */
#include "script/ScriptParser.h"

#include "values/NumberText.h"

#include <cctype>

namespace wfhost {

namespace {

class Reader {
public:
    // Keeps a reference to the text, which must outlive the reader.
    explicit Reader(const std::string& text) : text_(text) {}

    bool atEnd() const { return position_ >= text_.size(); }
    char peek() const { return atEnd() ? '\0' : text_[position_]; }
    // Doesn't check for the end, so callers test atEnd() or peek() first. Characters are consumed
    // only through here, which keeps the line count right even inside strings and comments.
    char take() {
        const char c = text_[position_++];
        if (c == '\n') {
            ++line;
        }
        return c;
    }
    // Runs only between tokens, so "//" starts a comment there but stays part of a word such as
    // a//b.
    void skipBlanks() {
        while (!atEnd()) {
            if (peek() == '/' && position_ + 1 < text_.size() && text_[position_ + 1] == '/') {
                while (!atEnd() && peek() != '\n') {
                    take();
                }
            } else if (std::isspace(static_cast<unsigned char>(peek()))) {
                take();
            } else {
                break;
            }
        }
    }
    // Expects to stand on the opening quote. A string may span lines, and an unknown escape just
    // loses its backslash, so \q reads as q. Nothing is returned when the text ends before the
    // closing quote.
    std::optional<std::string> quoted() {
        take();
        std::string value;
        while (!atEnd() && peek() != '"') {
            char c = take();
            if (c == '\\' && !atEnd()) {
                const char escaped = take();
                c = escaped == 'n' ? '\n' : (escaped == 't' ? '\t' : escaped);
            }
            value += c;
        }
        if (atEnd()) {
            return std::nullopt;
        }
        take();
        return value;
    }
    // Returns an empty word when it stands on a delimiter, which parseScript uses to detect a
    // command that doesn't start with a name.
    std::string word() {
        std::string value;
        while (!atEnd() && !std::isspace(static_cast<unsigned char>(peek())) && peek() != ';' &&
               peek() != '"' && peek() != '{' && peek() != '}') {
            value += take();
        }
        return value;
    }

    unsigned line = 1;

private:
    const std::string& text_;
    std::size_t position_ = 0;
};

// A number stays a number only when it reads back as the very word ("-0", "1.50" and "+2" stay words, which
// still read as numbers), so that a data reader gets every token as it was written.
void addWord(MArgList& arguments, const std::string& word) {
    // The range is checked before the cast to int. Comparing the text again keeps "007" from
    // turning into 7, so it is passed on as a string.
    if (const auto integer = parseInteger(word); integer && *integer >= -2147483647LL &&
                                                 *integer <= 2147483647LL &&
                                                 std::to_string(*integer) == word) {
        arguments.addArg(static_cast<int>(*integer));
    } else if (const auto number = parseDouble(word); number && formatNumber(*number) == word) {
        arguments.addArg(*number);
    } else {
        arguments.addArg(MString(word));
    }
}

} // namespace

std::optional<std::vector<ScriptCommand>> parseScript(const std::string& text, std::string& error,
                                                      unsigned& errorLine) {
    std::vector<ScriptCommand> commands;
    Reader reader(text);
    std::optional<ScriptCommand> current;
    // Moving the command out leaves the optional engaged, so it has to be reset; otherwise the
    // next command's name would be read as another argument. Without a current command this does
    // nothing, which makes ";;" harmless.
    auto finish = [&] {
        if (current) {
            commands.push_back(std::move(*current));
            current.reset();
        }
    };
    while (true) {
        reader.skipBlanks();
        if (reader.atEnd()) {
            break;
        }
        const char c = reader.peek();
        // Taken before the token is read, so an unterminated string is reported where it starts
        // and not at the end of the text.
        const unsigned line = reader.line;
        if (c == ';') {
            reader.take();
            finish();
            continue;
        }
        if (!current) {
            const std::string name = reader.word();
            if (name.empty()) {
                error = std::string("unexpected '") + c + "'";
                errorLine = line;
                return std::nullopt;
            }
            current = ScriptCommand{name, MArgList(), line};
            continue;
        }
        if (c == '"') {
            const auto value = reader.quoted();
            if (!value) {
                error = "unterminated string";
                errorLine = line;
                return std::nullopt;
            }
            current->arguments.addArg(MString(*value));
        } else if (c == '{') {
            reader.take();
            MStringArray items;
            // At the end of the text peek() gives '\0', which fails the quote test below and so
            // ends the loop with an error. Commas are simply skipped, so {"a" "b"} reads the same
            // as {"a", "b"}.
            while (true) {
                reader.skipBlanks();
                if (reader.peek() == '}') {
                    reader.take();
                    break;
                }
                if (reader.peek() == ',') {
                    reader.take();
                    continue;
                }
                if (reader.peek() != '"') {
                    error = "expected a quoted string in { }";
                    errorLine = reader.line;
                    return std::nullopt;
                }
                const auto value = reader.quoted();
                if (!value) {
                    error = "unterminated string";
                    errorLine = line;
                    return std::nullopt;
                }
                items.append(MString(*value));
            }
            current->arguments.addArg(items);
        } else if (c == '}') {
            error = "unexpected '}'";
            errorLine = line;
            return std::nullopt;
        } else {
            // The word can't be empty here, since blanks and delimiters were handled above, so
            // each pass moves forward.
            addWord(current->arguments, reader.word());
        }
    }
    // Keeps a last command that has no ';' after it.
    finish();
    return commands;
}

// The escapes must match those that Reader::quoted() undoes: a"b becomes "a\"b", and a line break
// becomes \n, which keeps the quoted text on one line.
std::string quoteForScript(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        switch (c) {
        case '"':
        case '\\':
            quoted += '\\';
            quoted += c;
            break;
        case '\n':
            quoted += "\\n";
            break;
        case '\t':
            quoted += "\\t";
            break;
        default:
            quoted += c;
        }
    }
    return quoted + '"';
}

} // namespace wfhost
