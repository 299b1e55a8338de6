/*
 * Finds the plug-in's bundle folder by peeling path elements off the end of the running binary's
 * resolved path: first the file name, then "Linux-x86-64", then "Contents", then a folder whose
 * name must end in ".ofx.bundle". When the binary cannot be located or resolved, or its path lacks
 * that layout, root falls back to the fixed install place built from the bundle name.
 */
#include "presets/PluginBundle.h"

#include <climits>
#include <cstdlib>

#include <dlfcn.h>

namespace vitrel {
namespace PluginBundle {

namespace {

// Splits off the last path element: "a/b/c" gives "c" and leaves "a/b".
std::string takeLastElement(std::string& path)
{
    // With no slash, the whole string is the element and path is left empty, so any later call
    // returns empty strings and the layout checks that follow fail.
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        std::string element;
        element.swap(path);
        return element;
    }
    std::string element = path.substr(slash + 1);
    path.erase(slash);
    return element;
}

}  // namespace

std::string rootOfBinary(const std::string& binaryPath)
{
    std::string path = binaryPath;
    takeLastElement(path);
    if (takeLastElement(path) != "Linux-x86-64") return std::string();
    if (takeLastElement(path) != "Contents") return std::string();
    // The leading "/" makes the size test demand at least one character before the suffix:
    // "/.ofx.bundle" is 12 characters, exactly suffix plus one, and is refused.
    // "/opt/fx/Foo.ofx.bundle/Contents/Linux-x86-64/Foo.so" yields "/opt/fx/Foo.ofx.bundle".
    const std::string bundle = "/" + takeLastElement(path);
    const std::string suffix = ".ofx.bundle";
    if (bundle.size() <= suffix.size() + 1 ||
        bundle.compare(bundle.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return std::string();
    }
    return path + bundle;
}

std::string rootOfThisBinary()
{
    Dl_info info{};
    // dladdr on the address of this very function reports the shared object that contains it; a
    // return of 0 means no object was found.
    if (::dladdr(reinterpret_cast<void*>(&rootOfThisBinary), &info) == 0 || !info.dli_fname) return std::string();
    // The host may have loaded the binary through a relative path or a link.
    char resolved[PATH_MAX];
    if (!::realpath(info.dli_fname, resolved)) return std::string();
    return rootOfBinary(resolved);
}

std::string installedRoot(const std::string& bundleName)
{
    return "/usr/OFX/Plugins/" + bundleName + ".ofx.bundle";
}

std::string root(const std::string& bundleName)
{
    const std::string loadedFrom = rootOfThisBinary();
    return loadedFrom.empty() ? installedRoot(bundleName) : loadedFrom;
}

}  // namespace PluginBundle
}  // namespace vitrel
