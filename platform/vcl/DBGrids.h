// The data-aware grid: columns of a data source's fields under titles with their own font.
// Here it keeps what the forms library sets on it (fonts, columns) and counts its refreshes.
#pragma once

#include <memory>
#include <vector>

#include "platform/vcl/Controls.h"
#include "platform/vcl/DB.h"
#include "platform/vcl/Graphics.h"

class TColumnTitle {
public:
    TFont* GetFont() const { return font_.get(); }

private:
    std::unique_ptr<TFont> font_ = std::make_unique<TFont>();
};

class TColumn {
public:
    TColumnTitle* GetTitle() const { return title_.get(); }

private:
    std::unique_ptr<TColumnTitle> title_ = std::make_unique<TColumnTitle>();
};

class TCustomDBGrid : public TCustomControl {
    ZENTA_CLASS(TCustomDBGrid, TCustomControl)
public:
    explicit TCustomDBGrid(TComponent* owner = nullptr) : TCustomControl(owner) {}

    TFont* GetTitleFont() const { return titleFont_.get(); }
    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    TColumn* Columns(int index) const { return columns_.at(static_cast<size_t>(index)).get(); }
    TColumn* AddColumn() {
        columns_.push_back(std::make_unique<TColumn>());
        return columns_.back().get();
    }
    void Refresh() { ++refreshes_; }
    int RefreshCount() const { return refreshes_; }

private:
    std::unique_ptr<TFont> titleFont_ = std::make_unique<TFont>();
    std::vector<std::unique_ptr<TColumn>> columns_;
    int refreshes_ = 0;
};

class TDBGrid : public TCustomDBGrid {
    ZENTA_CLASS(TDBGrid, TCustomDBGrid)
public:
    explicit TDBGrid(TComponent* owner = nullptr) : TCustomDBGrid(owner) {}
};
