/*
 * Writes data values as blank-separated tokens and reads them back from an argument list. A read
 * moves the caller's index on by one even when it fails, and a failure sticks, so a reader can run
 * through a whole form and ask failed() once at the end.
 */
#include "data/TextForms.h"

#include "values/NumberText.h"

namespace wfhost {

void TokenWriter::separate() {
    if (!first_) {
        out_ << ' ';
    }
    first_ = false;
}

void TokenWriter::integer(long long value) {
    separate();
    out_ << value;
}

void TokenWriter::number(double value) {
    separate();
    out_ << formatNumber(value);
}

void TokenWriter::word(const std::string& value) {
    separate();
    out_ << value;
}

int TokenReader::integer() {
    MStatus status;
    const int value = tokens_.asInt(index_++, &status);
    failed_ = failed_ || !status;
    return status ? value : 0;
}

double TokenReader::number() {
    MStatus status;
    const double value = tokens_.asDouble(index_++, &status);
    failed_ = failed_ || !status;
    return status ? value : 0.0;
}

std::string TokenReader::word() {
    MStatus status;
    const MString value = tokens_.asString(index_++, &status);
    failed_ = failed_ || !status;
    return status ? value.str() : std::string();
}

int TokenReader::count(unsigned tokensPerElement) {
    const int value = integer();
    const unsigned left = index_ <= tokens_.length() ? tokens_.length() - index_ : 0;
    // The product is taken as unsigned long long so that a huge count cannot wrap past the check.
    // With 10 tokens left and 4 per element, 2 passes (8) and 3 fails (12).
    if (failed_ || value < 0 || static_cast<unsigned long long>(value) * tokensPerElement > left) {
        failed_ = true;
        return 0;
    }
    return value;
}

} // namespace wfhost
