/* The binding between the host and an add-in: the link block handed to QUELV, the host's
 * function table and the add-in's export table. A C interface, the same for every host. */
#ifndef ZENTA_QUELV_ABI_H
#define ZENTA_QUELV_ABI_H

#include <stddef.h>
#include <stdint.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AddInLink AddInLink;

typedef struct HostFunctionTable {
    uint32_t (*CheckInterface)(uint32_t tag, uint32_t version);
    uint32_t (*RegisterClass)(AddInLink* link, const char* className, void* (*factory)(intptr_t));
    uint32_t (*GetAddInClassID)(AddInLink* link, const char* className);
    uint32_t (*ConnectAddIn)(void* addInObject, uint32_t hostCookie);
    void* (*GetFunction)(const char* className, const char* methodName);
} HostFunctionTable;

typedef struct AddInExportTable {
    void* (*LookupExport)(const char* className, const char* methodName);
} AddInExportTable;

struct AddInLink {
    uint32_t reserved[3];
    uint32_t hostCookie;
    const HostFunctionTable* hostFunctions;
    uint32_t interfaceTag;
    uint32_t interfaceVersion;
    const char16_t* addInName;
    void* addInObject;
    const AddInExportTable* exportTable;
    uint32_t recordObjectVersion;
};

/* "Q+VT" as one word, first character in the lowest byte. */
#define QUELV_INTERFACE_TAG ((uint32_t)'Q' | ((uint32_t)'+' << 8) | ((uint32_t)'V' << 16) | ((uint32_t)'T' << 24))
#define QUELV_INTERFACE_VERSION 1100u
#define QUELV_RECORD_OBJECT_VERSION 11904u

typedef void (*QuelvEntry)(void* block);

#ifdef __cplusplus
#define QUELV_STATIC_ASSERT static_assert
#else
#define QUELV_STATIC_ASSERT _Static_assert
#endif

#if UINTPTR_MAX == 0xFFFFFFFFu
/* On a 32-bit build the block has the byte layout the host expects. */
QUELV_STATIC_ASSERT(offsetof(AddInLink, hostCookie) == 12, "host cookie at 12");
QUELV_STATIC_ASSERT(offsetof(AddInLink, hostFunctions) == 16, "function table at 16");
QUELV_STATIC_ASSERT(offsetof(AddInLink, interfaceTag) == 20, "tag at 20");
QUELV_STATIC_ASSERT(offsetof(AddInLink, interfaceVersion) == 24, "version at 24");
QUELV_STATIC_ASSERT(offsetof(AddInLink, addInName) == 28, "name at 28");
QUELV_STATIC_ASSERT(offsetof(AddInLink, addInObject) == 32, "add-in object at 32");
QUELV_STATIC_ASSERT(offsetof(AddInLink, exportTable) == 36, "export table at 36");
QUELV_STATIC_ASSERT(offsetof(AddInLink, recordObjectVersion) == 40, "record-object version at 40");
#endif

#ifdef __cplusplus
}
#endif

#endif
