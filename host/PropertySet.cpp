/*
 * Keeps the declared properties of one OFX object and answers both the plug-in and the host.
 * Plug-in calls go through set, setN, get, getN, reset and dimension: each resolves the name with
 * lookup, where only the plug-in's view drops hidden names, and then with typed, which rejects a
 * type mismatch with a status chosen by the caller. Index checks against the dimension come next,
 * and values are copied through the type-switching helpers store and load. Writes from the plug-in
 * set setByPlugin and then propagate to linked followers; defaults_ keeps each declared value for
 * reset. The host's setX calls wrap set and setN and throw when the status is not OK, while its
 * getX calls read properties_ directly.
 */
#include "PropertySet.h"

#include <algorithm>
#include <stdexcept>

namespace vitrel {
namespace host {

const char* propertyTypeName(PropertyType type)
{
    switch (type) {
    case PropertyType::Int: return "int";
    case PropertyType::Double: return "double";
    case PropertyType::String: return "string";
    case PropertyType::Pointer: return "pointer";
    }
    return "?";
}

int Property::count() const
{
    switch (type) {
    case PropertyType::Int: return static_cast<int>(ints.size());
    case PropertyType::Double: return static_cast<int>(doubles.size());
    case PropertyType::String: return static_cast<int>(strings.size());
    case PropertyType::Pointer: return static_cast<int>(pointers.size());
    }
    return 0;
}

namespace {

// New slots get 0, 0.0, an empty string or null, and a smaller count drops values from the end.
// set uses this to grow by one slot, and setN uses it to fit a variable-length property exactly.
void resize(Property& p, int count)
{
    const auto n = static_cast<size_t>(count);
    switch (p.type) {
    case PropertyType::Int: p.ints.resize(n, 0); break;
    case PropertyType::Double: p.doubles.resize(n, 0.0); break;
    case PropertyType::String: p.strings.resize(n); break;
    case PropertyType::Pointer: p.pointers.resize(n, nullptr); break;
    }
}

// Copies the value at `from` (a pointer to one value of the property's type) into slot `index`.
void store(Property& p, int index, const void* from)
{
    // The caller must already have sized the vector past `index`, because slots are written with
    // [] and nothing checks the bound here. A null string pointer is stored as an empty string.
    const auto i = static_cast<size_t>(index);
    switch (p.type) {
    case PropertyType::Int: p.ints[i] = *static_cast<const int*>(from); break;
    case PropertyType::Double: p.doubles[i] = *static_cast<const double*>(from); break;
    case PropertyType::String: {
        const char* text = *static_cast<const char* const*>(from);
        p.strings[i] = text ? text : "";
        break;
    }
    case PropertyType::Pointer: p.pointers[i] = *static_cast<void* const*>(from); break;
    }
}

// As with store, `index` must already be below count(); this helper checks no bounds.
void load(const Property& p, int index, void* to)
{
    const auto i = static_cast<size_t>(index);
    switch (p.type) {
    case PropertyType::Int: *static_cast<int*>(to) = p.ints[i]; break;
    case PropertyType::Double: *static_cast<double*>(to) = p.doubles[i]; break;
    // Value strings stay owned by the host and valid until the property changes.
    case PropertyType::String: *static_cast<char**>(to) = const_cast<char*>(p.strings[i].c_str()); break;
    case PropertyType::Pointer: *static_cast<void**>(to) = p.pointers[i]; break;
    }
}

// This is the stride setN and getN use to walk the caller's packed array: for Double, value i
// starts at byte i * sizeof(double).
size_t valueSize(PropertyType type)
{
    switch (type) {
    case PropertyType::Int: return sizeof(int);
    case PropertyType::Double: return sizeof(double);
    case PropertyType::String: return sizeof(char*);
    case PropertyType::Pointer: return sizeof(void*);
    }
    return 0;
}

}  // namespace

// Defaults, links and hidden names are copied along with the values, so reset and propagation on
// the copy behave as they do on the source.
PropertySet& PropertySet::operator=(const PropertySet& other)
{
    if (this != &other) {
        properties_ = other.properties_;
        defaults_ = other.defaults_;
        followers_ = other.followers_;
        hidden_ = other.hidden_;
    }
    return *this;
}

// The default is copied before the property is moved, so reset can restore the declared value.
// Declaring the same name again replaces both the value and its default.
void PropertySet::add(const std::string& name, Property property)
{
    defaults_[name] = property;
    properties_[name] = std::move(property);
}

void PropertySet::addInt(const std::string& name, int dimension, std::vector<int> values)
{
    Property p;
    p.type = PropertyType::Int;
    p.dimension = dimension;
    p.ints = std::move(values);
    add(name, std::move(p));
}

void PropertySet::addDouble(const std::string& name, int dimension, std::vector<double> values)
{
    Property p;
    p.type = PropertyType::Double;
    p.dimension = dimension;
    p.doubles = std::move(values);
    add(name, std::move(p));
}

void PropertySet::addString(const std::string& name, int dimension, std::vector<std::string> values)
{
    Property p;
    p.type = PropertyType::String;
    p.dimension = dimension;
    p.strings = std::move(values);
    add(name, std::move(p));
}

void PropertySet::addPointer(const std::string& name, int dimension, std::vector<void*> values)
{
    Property p;
    p.type = PropertyType::Pointer;
    p.dimension = dimension;
    p.pointers = std::move(values);
    // A fixed pointer property declared without values is filled with `dimension` nulls, so
    // dimension 1 gives count 1 and get at index 0 succeeds. The other add functions store the
    // values exactly as given.
    if (dimension != Property::kVariable && p.pointers.empty()) {
        p.pointers.assign(static_cast<size_t>(dimension), nullptr);
    }
    add(name, std::move(p));
}

// Links and hidden names that mention the name are kept. propagate and reset skip a follower that
// is no longer in properties_.
void PropertySet::remove(const std::string& name)
{
    properties_.erase(name);
    defaults_.erase(name);
}

void PropertySet::link(const std::string& leader, const std::string& follower)
{
    // One leader may have several followers. Linking the same pair twice stores it twice.
    followers_.emplace(leader, follower);
}

void PropertySet::hideNames(const std::vector<std::string>& names)
{
    hidden_.insert(hidden_.end(), names.begin(), names.end());
}

bool PropertySet::has(const std::string& name) const
{
    return find(name) != nullptr;
}

const Property* PropertySet::find(const std::string& name) const
{
    // The hidden list is searched linearly before the map lookup, so a hidden name reads as absent
    // even when it is declared.
    if (std::find(hidden_.begin(), hidden_.end(), name) != hidden_.end()) {
        return nullptr;
    }
    auto it = properties_.find(name);
    return it == properties_.end() ? nullptr : &it->second;
}

std::vector<std::string> PropertySet::namesSetByPlugin() const
{
    std::vector<std::string> names;
    // Hidden properties are included, and the names come out in the map's sorted order.
    for (const auto& [name, property] : properties_) {
        if (property.setByPlugin) {
            names.push_back(name);
        }
    }
    return names;
}

Property* PropertySet::lookup(const char* name, OfxStatus* status, bool fromPlugin)
{
    // This overload delegates to the const one; the const_cast only undoes the constness added on
    // the line itself.
    return const_cast<Property*>(static_cast<const PropertySet*>(this)->lookup(name, status, fromPlugin));
}

const Property* PropertySet::lookup(const char* name, OfxStatus* status, bool fromPlugin) const
{
    // A null name is answered as unknown and never dereferenced.
    if (name == nullptr) {
        *status = kOfxStatErrUnknown;
        return nullptr;
    }
    // Hidden names are hidden from the plug-in only; the host keeps using them.
    const Property* p = nullptr;
    // Only the plug-in's view goes through find and its hidden list; host calls read the map
    // directly.
    if (fromPlugin) {
        p = find(name);
    } else if (auto it = properties_.find(name); it != properties_.end()) {
        p = &it->second;
    }
    *status = p ? kOfxStatOK : kOfxStatErrUnknown;
    return p;
}

void PropertySet::propagate(const std::string& leader)
{
    // The follower takes a whole copy of the leader, type included, but keeps its own dimension
    // and stays unmarked, so later writes to the leader keep flowing into it. For example, a
    // follower still at its default takes the leader's new value; once the plug-in writes the
    // follower itself, the follower is left alone.
    auto range = followers_.equal_range(leader);
    for (auto it = range.first; it != range.second; ++it) {
        auto follower = properties_.find(it->second);
        if (follower != properties_.end() && !follower->second.setByPlugin) {
            const int dimension = follower->second.dimension;
            follower->second = properties_.at(leader);
            follower->second.setByPlugin = false;
            follower->second.dimension = dimension;
        }
    }
}

Property* PropertySet::typed(const char* name, PropertyType type, bool fromPlugin, OfxStatus wrongType,
                             OfxStatus* status)
{
    return const_cast<Property*>(
        static_cast<const PropertySet*>(this)->typed(name, type, fromPlugin, wrongType, status));
}

const Property* PropertySet::typed(const char* name, PropertyType type, bool fromPlugin, OfxStatus wrongType,
                                   OfxStatus* status) const
{
    const Property* p = lookup(name, status, fromPlugin);
    // `wrongType` lets setters answer kOfxStatErrValue while getters answer kOfxStatErrUnknown.
    if (p != nullptr && p->type != type) {
        *status = wrongType;
        return nullptr;
    }
    return p;
}

OfxStatus PropertySet::set(const char* name, PropertyType type, int index, const void* value, bool fromPlugin)
{
    OfxStatus status;
    Property* p = typed(name, type, fromPlugin, kOfxStatErrValue, &status);
    if (p == nullptr) {
        return status;
    }
    // Variable-length properties grow by setting the index just past the end.
    const int limit = p->dimension == Property::kVariable ? p->count() : p->dimension - 1;
    if (index < 0 || index > limit) {
        return kOfxStatErrBadIndex;
    }
    // A fixed property declared with fewer values than its dimension also grows here. For example,
    // dimension 2 declared with one value grows to count 2 when index 1 is set.
    if (index >= p->count()) {
        resize(*p, index + 1);
    }
    store(*p, index, value);
    // Once marked, the property stays marked; a later write from the host does not clear the mark.
    p->setByPlugin = p->setByPlugin || fromPlugin;
    propagate(name);
    return kOfxStatOK;
}

OfxStatus PropertySet::setN(const char* name, PropertyType type, int count, const void* values, bool fromPlugin)
{
    OfxStatus status;
    Property* p = typed(name, type, fromPlugin, kOfxStatErrValue, &status);
    if (p == nullptr) {
        return status;
    }
    // A fixed property accepts fewer values than its dimension; for example, count 2 on dimension
    // 4 writes only the first two slots.
    if (count < 0 || (p->dimension != Property::kVariable && count > p->dimension)) {
        return kOfxStatErrBadIndex;
    }
    // Null `values` is refused only when there is something to read. Count 0 with null succeeds,
    // and it empties a variable-length property.
    if (count > 0 && values == nullptr) {
        return kOfxStatErrValue;
    }
    // A variable-length property takes exactly the values given; a fixed one keeps the rest.
    if (p->dimension == Property::kVariable) {
        resize(*p, count);
    }
    const auto* bytes = static_cast<const unsigned char*>(values);
    for (int i = 0; i < count; ++i) {
        // Each slot is read at i * valueSize(type). For strings, each slot holds one const char*.
        store(*p, i, bytes + static_cast<size_t>(i) * valueSize(type));
    }
    p->setByPlugin = p->setByPlugin || fromPlugin;
    propagate(name);
    return kOfxStatOK;
}

OfxStatus PropertySet::get(const char* name, PropertyType type, int index, void* value) const
{
    // Getters know no ErrValue: a host has no property of that name and type.
    OfxStatus status;
    // Getters use the plug-in view, so hidden names are unknown to them as well.
    const Property* p = typed(name, type, true, kOfxStatErrUnknown, &status);
    if (p == nullptr) {
        return status;
    }
    // The bound is the stored count, not the dimension, so a fixed property holding fewer values
    // than declared fails past them.
    if (index < 0 || index >= p->count()) {
        return kOfxStatErrBadIndex;
    }
    if (value == nullptr) {
        return kOfxStatErrValue;
    }
    load(*p, index, value);
    return kOfxStatOK;
}

OfxStatus PropertySet::getN(const char* name, PropertyType type, int count, void* values) const
{
    OfxStatus status;
    const Property* p = typed(name, type, true, kOfxStatErrUnknown, &status);
    if (p == nullptr) {
        return status;
    }
    // Fewer values than are stored may be asked for; asking for more than are stored is
    // kOfxStatErrBadIndex.
    if (count < 0 || count > p->count()) {
        return kOfxStatErrBadIndex;
    }
    if (count > 0 && values == nullptr) {
        return kOfxStatErrValue;
    }
    auto* bytes = static_cast<unsigned char*>(values);
    for (int i = 0; i < count; ++i) {
        load(*p, i, bytes + static_cast<size_t>(i) * valueSize(type));
    }
    return kOfxStatOK;
}

// This uses the plug-in view, so a hidden name cannot be reset. The restored default was copied
// before any write, so reset also clears setByPlugin.
OfxStatus PropertySet::reset(const char* name)
{
    OfxStatus status;
    Property* p = lookup(name, &status, true);
    if (p == nullptr) {
        return status;
    }
    *p = defaults_.at(name);
    // Resetting a label resets the labels derived from it.
    auto range = followers_.equal_range(name);
    for (auto it = range.first; it != range.second; ++it) {
        // Followers are restored whether or not the plug-in wrote them. The count check avoids
        // creating an entry for a removed follower; no propagation runs here.
        if (properties_.count(it->second) != 0) {
            properties_[it->second] = defaults_.at(it->second);
        }
    }
    return kOfxStatOK;
}

OfxStatus PropertySet::dimension(const char* name, int* count) const
{
    OfxStatus status;
    const Property* p = lookup(name, &status, true);
    if (p == nullptr) {
        return status;
    }
    if (count == nullptr) {
        return kOfxStatErrValue;
    }
    *count = p->dimension == Property::kVariable ? p->count() : p->dimension;
    return kOfxStatOK;
}

namespace {

// This reads properties() directly, so hidden names are found. A missing name or a different type
// throws std::logic_error naming the set's kind.
const Property& require(const PropertySet& set, const std::string& name, PropertyType type)
{
    auto it = set.properties().find(name);
    const Property* p = it == set.properties().end() ? nullptr : &it->second;
    if (p == nullptr || p->type != type) {
        throw std::logic_error("host property set '" + set.kind() + "' has no " + propertyTypeName(type) +
                               " property " + name);
    }
    return *p;
}

// Bounds are checked against the stored values, and a bad index throws std::out_of_range naming
// the property and the index.
template <class T>
T at(const std::vector<T>& values, int index, const std::string& name)
{
    if (index < 0 || static_cast<size_t>(index) >= values.size()) {
        throw std::out_of_range("property " + name + " has no index " + std::to_string(index));
    }
    return values[static_cast<size_t>(index)];
}

}  // namespace

int PropertySet::getInt(const std::string& name, int index) const
{
    return at(require(*this, name, PropertyType::Int).ints, index, name);
}

double PropertySet::getDouble(const std::string& name, int index) const
{
    return at(require(*this, name, PropertyType::Double).doubles, index, name);
}

std::string PropertySet::getString(const std::string& name, int index) const
{
    return at(require(*this, name, PropertyType::String).strings, index, name);
}

void* PropertySet::getPointer(const std::string& name, int index) const
{
    return at(require(*this, name, PropertyType::Pointer).pointers, index, name);
}

std::vector<std::string> PropertySet::getStrings(const std::string& name) const
{
    // This returns a copy of every stored string.
    return require(*this, name, PropertyType::String).strings;
}

std::vector<double> PropertySet::getDoubles(const std::string& name) const
{
    return require(*this, name, PropertyType::Double).doubles;
}

std::vector<int> PropertySet::getInts(const std::string& name) const
{
    return require(*this, name, PropertyType::Int).ints;
}

namespace {

// Any status other than kOfxStatOK becomes a std::logic_error that carries the numeric status.
void checkHostSet(OfxStatus status, const PropertySet& set, const std::string& name)
{
    if (status != kOfxStatOK) {
        throw std::logic_error("host could not set property " + name + " on '" + set.kind() + "' (status " +
                               std::to_string(status) + ")");
    }
}

}  // namespace

void PropertySet::setInt(const std::string& name, int index, int value)
{
    // Passing false leaves setByPlugin untouched and reaches hidden names, but the write still
    // propagates to followers.
    checkHostSet(set(name.c_str(), PropertyType::Int, index, &value, false), *this, name);
}

void PropertySet::setDouble(const std::string& name, int index, double value)
{
    checkHostSet(set(name.c_str(), PropertyType::Double, index, &value, false), *this, name);
}

void PropertySet::setString(const std::string& name, int index, const std::string& value)
{
    // store expects a pointer to one value of the property's type, so the address of the char* is
    // passed.
    const char* text = value.c_str();
    checkHostSet(set(name.c_str(), PropertyType::String, index, &text, false), *this, name);
}

void PropertySet::setPointer(const std::string& name, int index, void* value)
{
    checkHostSet(set(name.c_str(), PropertyType::Pointer, index, &value, false), *this, name);
}

void PropertySet::setInts(const std::string& name, const std::vector<int>& values)
{
    // On a fixed property, more values than the dimension throws; a variable property ends up
    // holding exactly these values.
    checkHostSet(setN(name.c_str(), PropertyType::Int, static_cast<int>(values.size()), values.data(), false), *this,
                 name);
}

void PropertySet::setDoubles(const std::string& name, const std::vector<double>& values)
{
    checkHostSet(setN(name.c_str(), PropertyType::Double, static_cast<int>(values.size()), values.data(), false), *this,
                 name);
}

}  // namespace host
}  // namespace vitrel
