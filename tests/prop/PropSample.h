// A component that publishes one property of every kind the text forms know, and a collection
// of columns with captions and widths, for the tests of the property texts.
#pragma once

#include "platform/vcl/Collections.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/TypInfo.h"

enum TSampleShade { shLight, shDark, shDusk };
ZENTA_ENUM_INFO(TSampleShade, "shLight", "shDark", "shDusk");

class TSampleColumn : public TCollectionItem {
    ZENTA_CLASS(TSampleColumn, TCollectionItem)
public:
    UnicodeString caption;
    int width = 64;
};

class TSample : public TComponent {
    ZENTA_CLASS(TSample, TComponent)
public:
    explicit TSample(TComponent* owner = nullptr) : TComponent(owner) {}
    ~TSample() override {
        delete lines;
        delete font;
        delete columns;
    }

    int count = 0;
    char initial = 'a';
    char16_t wide = u'w';
    TSampleShade shade = shLight;
    bool flag = false;
    float ratio = 0;
    double length = 0;
    long double precise = 0;
    double whole = 0;  // published as a Comp, which has no type of its own here
    Currency price;
    AnsiString code;
    UnicodeString title;
    TAnchors anchors;
    TStringList* lines = new TStringList;
    TStrings* noLines = nullptr;
    TFont* font = new TFont;
    TSample* next = nullptr;
    TNotifyEvent OnPing;
    Variant extra;
    int64_t big = 0;
    TColor color = clBlack;
    TCursor cursor = crDefault;
    TCollection* columns = new TCollection(TSampleColumn::StaticClass());
};
