// Metafiles: pictures made of drawing calls. A metafile loaded from a file (enhanced, or a
// 16-bit one behind the placeable header) keeps the file's bytes and its size and writes the
// bytes back unchanged; this platform does not play its records. A metafile drawn through a
// metafile canvas keeps the calls as the canvas recorded them; this platform has no writer for
// them, so writing such a metafile raises and names what it holds.
#pragma once

#include <vector>

#include "platform/vcl/Graphic.h"
#include "platform/win/ShellIcons.h"

class TMetafile : public TGraphic {
    ZENTA_CLASS(TMetafile, TGraphic)
public:
    TMetafile() = default;

    int GetWidth() const override { return width_; }
    int GetHeight() const override { return height_; }
    void SetWidth(int v) override;
    void SetHeight(int v) override;
    // True for an enhanced metafile, false for a 16-bit one.
    bool GetEnhanced() const { return enhanced_; }
    void SetEnhanced(bool v) { enhanced_ = v; }

    // EInvalidGraphic for bytes of neither kind (a placeable header must pass its checksum).
    void LoadFromStream(TStream* stream) override;
    void SaveToStream(TStream* stream) override;
    void Assign(TPersistent* source) override;

    // The calls drawn into it through a metafile canvas.
    const std::vector<TCanvasOp>& Records() const { return records_; }
    void SetRecords(const std::vector<TCanvasOp>& records);

private:
    std::vector<unsigned char> bytes_;
    std::vector<TCanvasOp> records_;
    int width_ = 0;
    int height_ = 0;
    bool enhanced_ = true;
};

// A canvas on a metafile: what is drawn on it becomes the metafile's content when the canvas
// is freed. The reference device is not used.
class TMetafileCanvas : public TCanvas {
    ZENTA_ABSTRACT_CLASS(TMetafileCanvas, TCanvas)
public:
    TMetafileCanvas(TMetafile* metafile, HDC referenceDevice);
    ~TMetafileCanvas() override;
    TMetafileCanvas(const TMetafileCanvas&) = delete;
    TMetafileCanvas& operator=(const TMetafileCanvas&) = delete;

private:
    TMetafile* metafile_;
};
