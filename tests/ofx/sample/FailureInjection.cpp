/*
 * Reads VITREL_SAMPLE_THROW afresh on every call, splits it at the first colon into a point and a
 * kind, and either throws the matching exception or reports whether a given point and kind are
 * set; nothing is cached, so a test can change the variable between actions.
 */
#include "FailureInjection.h"

#include <cstdlib>
#include <new>
#include <stdexcept>

#include "ofx/Exceptions.h"

namespace sample {
namespace {

struct NotAStandardException {
    int code;
};

bool configured(const std::string& point, std::string& kind)
{
    const char* value = std::getenv("VITREL_SAMPLE_THROW");
    if (!value) return false;
    const std::string text(value);
    const size_t colon = text.find(':');
    if (colon == std::string::npos || text.compare(0, colon, point) != 0) return false;
    kind = text.substr(colon + 1);
    return true;
}

}  // namespace

bool injected(const std::string& point, const std::string& kind)
{
    std::string configuredKind;
    return configured(point, configuredKind) && configuredKind == kind;
}

void maybeThrow(const std::string& point)
{
    std::string kind;
    if (!configured(point, kind)) return;
    if (kind == "runtime") throw std::runtime_error("injected failure in " + point);
    if (kind == "badalloc") throw std::bad_alloc();
    if (kind == "other") throw NotAStandardException{42};
    // "suite7" throws a Suite exception with status 7; kinds this function does not know, such as
    // "null", throw nothing here.
    if (kind.compare(0, 5, "suite") == 0) {
        throw OFX::Exception::Suite(std::atoi(kind.c_str() + 5), "injected suite failure in " + point);
    }
}

}  // namespace sample
