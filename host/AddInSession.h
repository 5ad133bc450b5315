// One loaded add-in: the library, its link block and what the binding told the host.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/abi/QuelvAbi.h"

namespace host {

struct RegisteredClass {
    std::string name;
    void* (*factory)(intptr_t);
};

class AddInSession {
public:
    // Loads the library (host path); raises std::runtime_error with the loader's message.
    explicit AddInSession(const std::string& libraryPath);
    ~AddInSession();
    AddInSession(const AddInSession&) = delete;
    AddInSession& operator=(const AddInSession&) = delete;

    // Calls QUELV and QUELV_RO; false when the add-in did not bind.
    bool Bind();
    // The add-in's entry for class and method, or null.
    void* Entry(const char* className, const char* methodName) const;
    template <typename Fn>
    Fn EntryAs(const char* className, const char* methodName) const {
        return reinterpret_cast<Fn>(Entry(className, methodName));
    }

    void* AddInObject() const { return link_.addInObject; }
    const AddInLink& Link() const { return link_; }
    const std::vector<RegisteredClass>& Classes() const { return classes_; }
    const std::string& LibraryPath() const { return path_; }
    // The add-in's text entries (name, caption, ...) as UTF-8.
    std::string Text(const char* method) const;

    static AddInSession* Current();
    // Different for every session of the process, so that what is kept of one is not taken for another's.
    uint64_t Serial() const { return serial_; }
    void AddClass(const char* name, void* (*factory)(intptr_t)) { classes_.push_back({name, factory}); }
    uint32_t NextHandle() { return ++lastHandle_; }

private:
    std::string path_;
    void* library_ = nullptr;
    AddInLink link_{};
    HostFunctionTable table_{};
    std::vector<RegisteredClass> classes_;
    uint32_t lastHandle_ = 1000;
    uint64_t serial_ = 0;
};

}  // namespace host
