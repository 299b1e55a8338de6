#pragma once

// A typed OFX property set as a strict host keeps it: every property is
// declared with its value type and dimension before the plug-in sees the set,
// so unknown names, wrong types and bad indices get the status a real host
// returns. Each property remembers whether the plug-in wrote it, which lets
// tests and `vitrel-render --describe` tell plug-in choices from host defaults.

#include <map>
#include <string>
#include <vector>

#include "HandleTag.h"
#include "ofx/api/ofx_core.h"

namespace vitrel {
namespace host {

enum class PropertyType { Int, Double, String, Pointer };

const char* propertyTypeName(PropertyType type);

struct Property {
    static constexpr int kVariable = -1;

    PropertyType type = PropertyType::Int;
    int dimension = 1;  // fixed count, or kVariable
    std::vector<int> ints;
    std::vector<double> doubles;
    std::vector<std::string> strings;
    std::vector<void*> pointers;
    bool setByPlugin = false;

    int count() const;
};

class PropertySet : public HandleTag<0x50524f50u> {
public:
    explicit PropertySet(std::string kind = std::string()) : kind_(std::move(kind)) {}
    PropertySet(const PropertySet&) = default;
    // Copies the properties; the set keeps describing what it did (an
    // instance made from a descriptor is still called an instance).
    PropertySet& operator=(const PropertySet& other);
    virtual ~PropertySet() = default;

    // What this set describes ("host", "effect descriptor", "clip Source", ...), for messages.
    const std::string& kind() const { return kind_; }

    // Declarations (host side). Declaring an existing name replaces it.
    void addInt(const std::string& name, int dimension, std::vector<int> values);
    void addDouble(const std::string& name, int dimension, std::vector<double> values);
    void addString(const std::string& name, int dimension, std::vector<std::string> values);
    void addPointer(const std::string& name, int dimension, std::vector<void*> values = {});
    void remove(const std::string& name);
    // While `follower` was not written by the plug-in, writing `leader` also writes it.
    void link(const std::string& leader, const std::string& follower);

    // Names the set answers with kOfxStatErrUnknown, imitating a host that predates them.
    void hideNames(const std::vector<std::string>& names);

    // Lookups as the plug-in sees the set: hidden names are absent.
    bool has(const std::string& name) const;
    const Property* find(const std::string& name) const;
    const std::map<std::string, Property>& properties() const { return properties_; }
    std::vector<std::string> namesSetByPlugin() const;

    // Host-side convenience access, hidden names included; these do not mark
    // the property as set by the plug-in, and throw std::logic_error on a
    // name or type the set does not declare.
    int getInt(const std::string& name, int index = 0) const;
    double getDouble(const std::string& name, int index = 0) const;
    std::string getString(const std::string& name, int index = 0) const;
    void* getPointer(const std::string& name, int index = 0) const;
    std::vector<std::string> getStrings(const std::string& name) const;
    std::vector<double> getDoubles(const std::string& name) const;
    std::vector<int> getInts(const std::string& name) const;
    void setInt(const std::string& name, int index, int value);
    void setDouble(const std::string& name, int index, double value);
    void setString(const std::string& name, int index, const std::string& value);
    void setPointer(const std::string& name, int index, void* value);
    void setInts(const std::string& name, const std::vector<int>& values);
    void setDoubles(const std::string& name, const std::vector<double>& values);

    // Plug-in side access with OFX statuses; `fromPlugin` marks what was written.
    OfxStatus set(const char* name, PropertyType type, int index, const void* value, bool fromPlugin);
    OfxStatus setN(const char* name, PropertyType type, int count, const void* values, bool fromPlugin);
    OfxStatus get(const char* name, PropertyType type, int index, void* value) const;
    OfxStatus getN(const char* name, PropertyType type, int count, void* values) const;
    OfxStatus reset(const char* name);
    OfxStatus dimension(const char* name, int* count) const;

    OfxPropertySetHandle handle() { return reinterpret_cast<OfxPropertySetHandle>(this); }
    static PropertySet* fromHandle(OfxPropertySetHandle handle) { return HandleTag::fromHandle<PropertySet>(handle); }

private:
    Property* lookup(const char* name, OfxStatus* status, bool fromPlugin);
    const Property* lookup(const char* name, OfxStatus* status, bool fromPlugin) const;
    // As lookup, and a property of another type is answered with `wrongType`.
    Property* typed(const char* name, PropertyType type, bool fromPlugin, OfxStatus wrongType, OfxStatus* status);
    const Property* typed(const char* name, PropertyType type, bool fromPlugin, OfxStatus wrongType,
                          OfxStatus* status) const;
    void add(const std::string& name, Property property);
    void propagate(const std::string& leader);

    std::string kind_;
    std::map<std::string, Property> properties_;
    std::map<std::string, Property> defaults_;
    std::multimap<std::string, std::string> followers_;
    std::vector<std::string> hidden_;
};

}  // namespace host
}  // namespace vitrel
