/*
 * Fills an image list from a named resource, a file, a folder or the library's icons, and keeps a
 * named resource in the light or dark variant of the current style. Setting the name, the end of
 * form loading and a style change all lead to DoLoadImages, which works out the variant's name and
 * loads only if it differs from the last one. Pictures are then cut into cells of the list's image
 * size, so that size has to be set before a load.
 */
#include "baselib/forms/Ctl_imagelist.h"

#include <memory>

#include "baselib/forms/BTL_HourGlassCursor.h"
#include "baselib/forms/BTL_Icons.h"
#include "baselib/values/BTL_StringList.h"
#include "platform/vcl/IOUtils.h"
#include "platform/vcl/Picture.h"
#include "platform/win/Kernel32.h"

namespace {

// Its address lies inside the module that holds this code, so resources are looked up there even
// when another executable is the host.
const int kHere = 0;
constexpr int kIconSide = 24;

HINSTANCE ModuleInstance() { return static_cast<HINSTANCE>(ModuleOfAddress(&kHere)); }

// Ends the list's update also when a load fails.
class CUpdate {
public:
    explicit CUpdate(TCustomImageList* list) : list_(list) { list_->BeginUpdate(); }
    ~CUpdate() { list_->EndUpdate(); }
    // A copy would call EndUpdate a second time for one BeginUpdate.
    CUpdate(const CUpdate&) = delete;
    CUpdate& operator=(const CUpdate&) = delete;

private:
    TCustomImageList* list_;
};

// Cells along one side: several only when the side is a multiple of the cell's.
int Cells(int side, int cell) { return side > cell && side % cell == 0 ? side / cell : 1; }

}  // namespace

TCTL_ImageList::TCTL_ImageList(TComponent* owner) : TImageList(owner) { Register(); }

TCTL_ImageList::TCTL_ImageList(TComponent* owner, const UnicodeString& resourceName) : TImageList(owner) {
    // Outside the designer this loads the images at once, before the list registers for style
    // changes.
    if (!ComponentState().Contains(csDesigning)) setResourceName(resourceName);
    Register();
}

TCTL_ImageList::TCTL_ImageList(int width, int height) : TImageList(width, height) { Register(); }

TCTL_ImageList::~TCTL_ImageList() {
    // Also when the component went into the designer after it registered: no callback may
    // outlive it.
    VclStyles::CStyleInfo::UnRegisterNotification(this);
}

void TCTL_ImageList::Register() {
    if (ComponentState().Contains(csDesigning)) return;
    // The callback captures this object, which also serves as the key under which the destructor
    // removes it.
    VclStyles::CStyleInfo::RegisterNotification(this, [this](const VclStyles::CStyleInfo& info) { DoStyleChanged(info); });
}

void TCTL_ImageList::Loaded() {
    TImageList::Loaded();
    // While the form loads, setResourceName only stores the name. The images are loaded here,
    // after the form's other properties, such as the image size, have been read.
    styleInfo = VclStyles::CStyleInfo::Get();
    DoLoadImages();
}

// Anything but a dark style, including a style not known yet, gives the light name.
UnicodeString TCTL_ImageList::EffectiveName() const {
    return VclStyles::CStyleInfo::BuildStyleResourceName(
        ResourceName, styleInfo && styleInfo->mStyleDesign == VclStyles::Dark ? VclStyles::Dark : VclStyles::Light);
}

// What happens depends on the state: form loading only stores the name, the designer loads exactly
// the name given, and at run time the variant for the current style is loaded.
void TCTL_ImageList::setResourceName(UnicodeString name) {
    const TComponentState state = ComponentState();
    if (state.Contains(csLoading)) {
        ResourceName = name;
        return;
    }
    if (state.Contains(csDesigning)) {
        if (name == ResourceName) return;
        ResourceName = name;
        loadedName = name;
        if (!name.IsEmpty()) LoadImagesFromResourceName(name);
        return;
    }
    if (ResourceName.IsEmpty() || !name.IsEmpty()) {
        // The same name is skipped only once a style is known; a name that was merely stored
        // during loading still goes on to the load.
        if (name == ResourceName && styleInfo) return;
        ResourceName = name;
        styleInfo = VclStyles::CStyleInfo::Get();
        DoLoadImages();
        return;
    }
    // Cleared: the list keeps its images, in their light variant.
    if (styleInfo && styleInfo->mStyleDesign != VclStyles::Light) LoadImagesFromResourceName(ResourceName);
    ResourceName = UnicodeString();
    // Forgetting the loaded name lets the same resource be loaded again if its name is set later.
    loadedName = UnicodeString();
    styleInfo = nullptr;
}

void TCTL_ImageList::DoStyleChanged(const VclStyles::CStyleInfo& info) {
    // Only the address is kept, so the style info has to outlive this call.
    styleInfo = &info;
    DoLoadImages();
}

void TCTL_ImageList::DoLoadImages() {
    if (ResourceName.IsEmpty()) return;
    const UnicodeString name = EffectiveName();
    // A change from one light style to another gives the same name and ends here, leaving the
    // images alone.
    if (name == loadedName) return;
    // Taken before the load: a load that fails is tried again only for another variant, not at
    // every style change.
    loadedName = name;
    LoadImagesFromResourceName(name);
}

int TCTL_ImageList::DoLoadBtlIcons() {
    Clear();
    SetHeight(kIconSide);
    SetWidth(kIconSide);
    auto bitmap = std::make_unique<TBitmap>();
    auto add = [&](BTL::EIcon icon) {
        BTL::LoadIconFromResource(bitmap.get(), icon);
        // The loaded bitmap can be a strip with several glyphs side by side; cutting it to 24
        // pixels keeps the first.
        bitmap->SetWidth(kIconSide);
        bitmap->SetTransparent(true);
        Add(bitmap.get(), nullptr);
    };
    // This icon takes index 0, the place of None, so that every icon added by the loop has its
    // enum value as image index.
    add(BTL::EIcon::Tvx);
    for (int i = 1; i < BTL::kIconCount; ++i) add(static_cast<BTL::EIcon>(i));
    return Count();
}

int TCTL_ImageList::AssignImages(TPicture* picture) {
    CUpdate update(this);
    Clear();
    const int w = GetWidth(), h = GetHeight();
    // A null picture still leaves the list empty, because it was cleared above.
    if (!picture) return 0;
    // With 24-pixel cells, a picture 96 wide gives 4 columns. One 100 wide is no multiple and
    // gives a single column, of which only the first 24 pixels are used.
    const int columns = Cells(picture->GetWidth(), w);
    const int rows = Cells(picture->GetHeight(), h);
    auto source = std::make_unique<TBitmap>();
    if (picture->GetGraphic()) source->Assign(picture->GetGraphic());
    auto cell = std::make_unique<TBitmap>();
    cell->SetSize(w, h);
    cell->SetPixelFormat(source->GetPixelFormat());
    cell->SetAlphaFormat(afIgnored);
    auto mask = std::make_unique<TBitmap>();
    const TRect whole{0, 0, w, h};
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            // The cell bitmap is reused, so white paint removes the previous image before the next
            // copy.
            cell->Canvas()->Brush()->SetColor(clWhite);
            cell->Canvas()->FillRect(whole);
            // For row 0 and column 1 with 24-pixel cells the source rectangle runs from (24, 0) to
            // (48, 24).
            cell->Canvas()->CopyRect(whole, source->Canvas(),
                                     TRect{column * w, row * h, (column + 1) * w, (row + 1) * h});
            mask->Assign(cell.get());
            // The bottom left pixel names the transparent colour. It has to be the brush colour
            // before the switch to monochrome, which turns matching pixels white, meaning
            // transparent in the mask, and the others black.
            mask->Canvas()->Brush()->SetColor(cell->Pixel(0, h - 1));
            mask->SetMonochrome(true);
            Add(cell.get(), mask.get());
        }
    return rows * columns;
}

int TCTL_ImageList::LoadImagesFromFile(const UnicodeString& file) {
    TPicture picture;
    // The file is read before AssignImages clears the list, so a file that cannot be loaded leaves
    // the old images in place.
    picture.LoadFromFile(file);
    return AssignImages(&picture);
}

int TCTL_ImageList::LoadImagesFromResourceName(const UnicodeString& name) {
    return LoadImagesFromResourceName(ModuleInstance(), name);
}

int TCTL_ImageList::LoadImagesFromResourceName(HINSTANCE instance, const UnicodeString& name) {
    // Both variant names lead to the same icon loader. They still differ for DoLoadImages, so a
    // change between light and dark loads the icons again.
    if (name == kBtlIcons || name == UnicodeString(kBtlIcons) + u"_DARK") return DoLoadBtlIcons();
    TPicture picture;
    picture.GetBitmap()->LoadFromResourceName(instance, name);
    return AssignImages(&picture);
}

void TCTL_ImageList::AddImageFromFile(const UnicodeString& file) {
    TPicture picture;
    picture.LoadFromFile(file);
    Add(picture.GetBitmap(), nullptr);
}

int TCTL_ImageList::LoadImagesFromDirectory(const UnicodeString& folder) {
    return LoadImagesFromDirectory(folder, u"*.bmp", nullptr);
}

int TCTL_ImageList::LoadImagesFromDirectory(const UnicodeString& folder, const UnicodeString& mask, TStrings* names) {
    CUpdate update(this);
    BTL::CHourGlassCursor cursor;
    // Unlike a load from a single file, this clears first: a missing folder leaves the list empty
    // and the names untouched, and a file that fails midway leaves the images added so far.
    Clear();
    if (!TDirectory::Exists(folder, true)) return 0;
    // Sorting makes the image order independent of the order in which the system lists the files,
    // and the names are handed out in that same order.
    BTL::CSortedStringList sorted;
    for (const UnicodeString& file : TDirectory::GetFiles(folder, mask)) sorted.Add(file);
    for (int i = 0; i < sorted.getCount(); ++i) AddImageFromFile(sorted[i]);
    if (names) names->Assign(sorted.getList());
    return sorted.getCount();
}

namespace {
const bool kProps = (Published<TCTL_ImageList>().Prop("ResourceName", &TCTL_ImageList::getResourceName,
                                                      &TCTL_ImageList::setResourceName),
                     true);
}  // namespace
