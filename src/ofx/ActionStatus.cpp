/*
 * Turns the exception currently being handled into the OFX status the host is given, and writes
 * one line naming the action to standard error. The catch clauses pick the status by exception
 * type, so a more specific type must stay above any type it derives from.
 */
#include "ofx/ActionStatus.h"

#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include "ofx/Exceptions.h"

namespace OFX {
namespace Private {
namespace {

OfxStatus report(const char* action, const char* what, OfxStatus status)
{
    std::fprintf(stderr, "OFX action %s failed (status %d): %s\n", action ? action : "?", status, what);
    return status;
}

}  // namespace

OfxStatus statusOfCurrentException(const char* action)
{
    try {
        // Rethrowing the exception in flight lets the clauses below sort it by type; with no
        // exception in flight this rethrow calls std::terminate.
        throw;
    } catch (const Exception::Suite& e) {
        const OfxStatus status = e.status();
        // A Suite exception carrying OK or a reply status is sent as kOfxStatFailed, so a thrown
        // success can never reach the host as one.
        const bool reportsFailure = status != kOfxStatOK && status != kOfxStatReplyDefault &&
                                    status != kOfxStatReplyYes && status != kOfxStatReplyNo;
        return report(action, e.what(), reportsFailure ? status : kOfxStatFailed);
    } catch (const Exception::HostInadequate& e) {
        return report(action, e.what(), kOfxStatErrMissingHostFeature);
    } catch (const Exception::PropertyUnknownToHost& e) {
        return report(action, e.what(), kOfxStatErrUnknown);
    } catch (const Exception::PropertyValueIllegalToHost& e) {
        return report(action, e.what(), kOfxStatErrValue);
    } catch (const std::bad_alloc& e) {
        // std::bad_alloc derives from std::exception, so this clause must stay above that one or
        // out-of-memory would become kOfxStatFailed.
        return report(action, e.what(), kOfxStatErrMemory);
    } catch (const std::exception& e) {
        return report(action, e.what(), kOfxStatFailed);
    } catch (...) {
        return report(action, "unknown exception", kOfxStatFailed);
    }
}

}  // namespace Private
}  // namespace OFX
