#pragma once

#include <maya/MArgList.h>

#include <ostream>
#include <string>

namespace wfhost {

// Writes the tokens of an ASCII data form, one blank between them; doubles in their shortest exact text.
class TokenWriter {
public:
    explicit TokenWriter(std::ostream& out) : out_(out) {}

    void integer(long long value);
    void number(double value);
    void word(const std::string& value);

private:
    void separate();

    std::ostream& out_;
    bool first_ = true;
};

// Reads the tokens of an ASCII data form strictly: a token that is missing or of the wrong kind sets
// `failed` and reads as zero, so a reader can go on and check once at the end.
class TokenReader {
public:
    TokenReader(const MArgList& tokens, unsigned& index) : tokens_(tokens), index_(index) {}

    int integer();
    double number();
    std::string word();
    // A count of elements that each take `tokensPerElement` tokens; fails for one that is negative or
    // larger than the tokens that are left.
    int count(unsigned tokensPerElement);
    bool failed() const { return failed_; }
    void fail() { failed_ = true; }

private:
    const MArgList& tokens_;
    unsigned& index_;
    bool failed_ = false;
};

} // namespace wfhost
