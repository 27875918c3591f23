// File names split into folder and name, resolved to absolute, normalised paths.
#include <maya/MFileObject.h>

#include <filesystem>
#include <string>

namespace {

// The error_code overload reports a failure instead of throwing, and the name as given is then
// normalised in its place. Normalising is purely lexical: "a/../b" becomes "b" without looking at
// the disk.
std::filesystem::path resolved(const std::string& fullName) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(fullName, error);
    return (error ? std::filesystem::path(fullName) : absolute).lexically_normal();
}

} // namespace

void MFileObject::setRawFullName(const MString& fullName) {
    const std::string& text = fullName.str();
    const std::size_t slash = text.rfind('/');
    // The slash stays with the folder: "scenes/a.ma" splits into "scenes/" and "a.ma", and a name
    // with no slash leaves the path empty.
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    rawPath_ = text.substr(0, nameStart).c_str();
    rawName_ = text.substr(nameStart).c_str();
}

MString MFileObject::rawFullName() const {
    const std::string& path = rawPath_.str();
    // A slash is added only between two non-empty parts that lack one.
    if (path.empty() || rawName_.length() == 0 || path.back() == '/') {
        return rawPath_ + rawName_;
    }
    return rawPath_ + "/" + rawName_;
}

MString MFileObject::resolvedFullName() const {
    const std::string full = rawFullName().str();
    if (full.empty()) {
        return MString();
    }
    std::string text = resolved(full).string();
    // Normalising keeps the slash of "/tmp/dir/", which would make resolvedName() empty, so it is
    // dropped; the root "/" stays.
    if (text.size() > 1 && text.back() == '/') {
        text.pop_back();
    }
    return text.c_str();
}

MString MFileObject::resolvedPath() const {
    const std::string full = resolvedFullName().str();
    if (full.empty()) {
        return MString();
    }
    const std::string folder = std::filesystem::path(full).parent_path().string();
    return (folder.empty() || folder.back() == '/' ? folder : folder + "/").c_str();
}

MString MFileObject::resolvedName() const {
    return std::filesystem::path(resolvedFullName().str()).filename().string().c_str();
}

bool MFileObject::exists() const {
    const std::string full = resolvedFullName().str();
    std::error_code error;
    return !full.empty() && std::filesystem::exists(full, error);
}
