#pragma once

// A thin wrapper over one OFX property set. Setters and getters throw
// Exception::Suite (or the unknown-property / illegal-value exceptions)
// when the host refuses. The try* setters and *Or getters never throw:
// they are for optional and newer properties that older hosts do not know.

#include <string>

#include "ofx/OfxApi.h"

namespace OFX {

class PropertySet {
public:
    explicit PropertySet(OfxPropertySetHandle handle = nullptr) : handle_(handle) {}

    OfxPropertySetHandle getHandle() const { return handle_; }
    bool isValid() const { return handle_ != nullptr; }

    void setInt(const char* name, int value, int index = 0) const;
    void setDouble(const char* name, double value, int index = 0) const;
    void setString(const char* name, const std::string& value, int index = 0) const;
    void setPointer(const char* name, void* value, int index = 0) const;

    bool trySetInt(const char* name, int value, int index = 0) const;
    bool trySetDouble(const char* name, double value, int index = 0) const;
    bool trySetString(const char* name, const std::string& value, int index = 0) const;
    bool trySetPointer(const char* name, void* value, int index = 0) const;

    int getInt(const char* name, int index = 0) const;
    double getDouble(const char* name, int index = 0) const;
    std::string getString(const char* name, int index = 0) const;
    void* getPointer(const char* name, int index = 0) const;

    // Getters for host-written properties that older hosts may not set.
    int getIntOr(const char* name, int fallback, int index = 0) const;
    double getDoubleOr(const char* name, double fallback, int index = 0) const;
    std::string getStringOr(const char* name, const std::string& fallback, int index = 0) const;
    void* getPointerOr(const char* name, void* fallback, int index = 0) const;

    int getDimension(const char* name) const;
    void reset(const char* name) const;

private:
    OfxPropertySetHandle handle_;
};

}  // namespace OFX
