/*
 * Holds one lookup for the whole process, which a later call replaces; an empty one makes each
 * search return an empty StaticMethod.
 */
#include "engine/host.h"

#include <utility>

namespace wordsearch {
namespace {

MethodLookup hostLookup;

}  // namespace

void setMethodLookup(MethodLookup lookup) {
    hostLookup = std::move(lookup);
}

StaticMethod findStaticMethod(const MethodName& name) {
    return hostLookup ? hostLookup(name) : nullptr;
}

}  // namespace wordsearch
