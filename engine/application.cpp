/*
 * Keeps a pointer to the application from construction to destruction, so that instance() throws
 * outside that span instead of returning a dangling reference.
 */
#include "engine/application.h"

#include <stdexcept>

namespace wordsearch {
namespace {

Application* registered = nullptr;

}  // namespace

Application::Application() {
    registered = this;
}

Application::~Application() {
    registered = nullptr;
}

Application& Application::instance() {
    if (!registered) throw std::logic_error("the start hook has not made an application");
    return *registered;
}

}  // namespace wordsearch
