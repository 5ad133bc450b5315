/* The records that the host's record-object model and an add-in exchange by address: the
 * object-definition record that the host fills, the field definition, and the view of a key
 * value that the host reads in place. Plain structs, fields in the host's order; pointers are
 * widened on a 64-bit build, and a 32-bit build keeps the host's byte offsets exactly. */
#ifndef ZENTA_RO_OBJECT_ABI_H
#define ZENTA_RO_OBJECT_ABI_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#include "platform/vcl/UnicodeString.h"

extern "C" {
#endif

enum { RO_MAX_KEY_FIELDS = 16, RO_MAX_REFERENCES = 128, RO_MAX_LIST_M = 128, RO_MAX_LIST_K = 32 };

/* Filled by the host's "_CRoObjectDef" "Init"; the add-in presets tag 8 and an empty text 6. */
typedef struct RoObjectDefInit {
    int32_t tag;
    int32_t numberA;
    uint8_t flagB;
    uint8_t unused9[3];
    int32_t numberC;
    int32_t numberD;
    int32_t kind; /* 2 a set, 3 a list, any other value a record */
    uint8_t flagE;
    uint8_t unused25[3];
    const char16_t* text1;
    const char16_t* name;
    const char16_t* text3;
    const char16_t* text2;
    const char16_t* text4;
    int32_t fieldCount;
    int32_t indexCount;
    int32_t primaryKeyCount;
    int32_t primaryKey[RO_MAX_KEY_FIELDS];
    int32_t secondaryKeyCount;
    int32_t secondaryKey[RO_MAX_KEY_FIELDS];
    const char16_t* text5; /* may be null */
    int32_t referenceCount;
    int32_t firstReferenceNo[RO_MAX_REFERENCES];
    int32_t countM;
    int32_t listM[RO_MAX_LIST_M];
    int32_t countK;
    int32_t listK[RO_MAX_LIST_K];
    uint8_t flagF;
    uint8_t unused1361[3];
    int32_t secondReferenceNo[RO_MAX_REFERENCES];
#ifdef __cplusplus
    UnicodeString text6;
#else
    void* text6;
#endif
} RoObjectDefInit;

/* One field's definition, filled by the host's "_CRoObjectDef" "GetFieldDef". */
typedef struct RoFieldDef {
    int32_t number0;
    int32_t number4;
    const char16_t* name; /* null: not filled yet */
    int32_t numbers12[4];
    int32_t dataType;
    int32_t number32;
    uint8_t flag36;
    uint8_t unused37[3];
    int32_t number40;
    int32_t number44;
    uint8_t flags48[3];
    uint8_t flags51;
    uint8_t unused52[4];
    uint8_t variant[16]; /* the host's OLE variant; the add-in never reads it */
} RoFieldDef;

/* Kinds of a key value, numbered as the tagged value numbers them. */
enum RoValueKind {
    RO_VALUE_NULL = 0,
    RO_VALUE_BOOL = 1,
    RO_VALUE_INT = 2,
    RO_VALUE_INT64 = 3,
    RO_VALUE_DOUBLE = 4,
    RO_VALUE_DATETIME = 5,
    RO_VALUE_ASTRING = 6,
    RO_VALUE_WSTRING = 7,
    RO_VALUE_ARRAY = 8
};

/* The strategy object of a tagged value: its table of operations, then the kind it serves. */
typedef struct RoValueStrategyView {
    const void* operations;
    int32_t kind;
} RoValueStrategyView;

/* A tagged value as the host reads it in place: the data, then the strategy. */
typedef struct RoValueView {
    union {
        uint8_t b;
        int32_t i;
        int64_t i64;
        double d;
        struct {
            const void* text; /* 8-bit or UTF-16 characters, zero-terminated */
            int32_t length;   /* in characters */
        } s;
        void* array;
    } data;
    const RoValueStrategyView* strategy;
} RoValueView;

#if UINTPTR_MAX == 0xFFFFFFFFu
#ifdef __cplusplus
static_assert(offsetof(RoObjectDefInit, fieldCount) == 48, "field count at 48");
static_assert(offsetof(RoObjectDefInit, text5) == 192, "text 5 at 192");
static_assert(offsetof(RoObjectDefInit, countM) == 712, "count M at 712");
static_assert(offsetof(RoObjectDefInit, countK) == 1228, "count K at 1228");
static_assert(offsetof(RoObjectDefInit, flagF) == 1360, "flag F at 1360");
static_assert(offsetof(RoObjectDefInit, text6) == 1876, "text 6 at 1876");
static_assert(offsetof(RoFieldDef, dataType) == 28, "data type at 28");
static_assert(offsetof(RoFieldDef, variant) == 56, "variant at 56");
static_assert(sizeof(RoFieldDef) == 72, "a field definition is 72 bytes");
#endif
#endif

#ifdef __cplusplus
}
#endif

#endif
