/*
 * The sample classes' properties are registered while static objects are initialised, so the tests
 * can find them by name without a setup call. One constant's initialiser does it all: the two
 * field chains run first, then a lambda adds the one property that is described by hand.
 */
#include "PropSample.h"

namespace {
// The comma operator discards each chain's result and yields true, so && always goes on to the
// next registration.
const bool kProps = (Published<TSampleColumn>()
                         .Field("Caption", &TSampleColumn::caption)
                         .Field("Width", &TSampleColumn::width),
                     true) &&
                    (Published<TSample>()
                         .Field("Count", &TSample::count)
                         .Field("Initial", &TSample::initial)
                         .Field("Wide", &TSample::wide)
                         .Field("Shade", &TSample::shade)
                         .Field("Flag", &TSample::flag)
                         .Field("Ratio", &TSample::ratio)
                         .Field("Length", &TSample::length)
                         .Field("Precise", &TSample::precise)
                         .Field("Price", &TSample::price)
                         .Field("Code", &TSample::code)
                         .Field("Title", &TSample::title)
                         .Field("Anchors", &TSample::anchors)
                         .Field("Lines", &TSample::lines)
                         .Field("NoLines", &TSample::noLines)
                         .Field("Font", &TSample::font)
                         .Field("Next", &TSample::next)
                         .Event("OnPing", "TNotifyEvent", &TSample::OnPing)
                         .Field("Extra", &TSample::extra)
                         .Field("Big", &TSample::big)
                         .Field("Color", &TSample::color, "TColor")
                         .Field("Cursor", &TSample::cursor, "TCursor")
                         .Field("Columns", &TSample::columns),
                     true) &&
                    [] {
                        TPropInfo p;
                        p.Name = u"Whole";
                        p.Kind = tkFloat;
                        p.TypeName = u"Comp";
                        p.FloatType = ftComp;
                        // The casts are unchecked. They hold because the entry is registered under
                        // TSample, so the object passed in has to be one.
                        p.GetFloat = [](TObject* o) { return static_cast<TSample*>(o)->whole; };
                        p.SetFloat = [](TObject* o, double v) { static_cast<TSample*>(o)->whole = v; };
                        std::vector<TPropInfo> props;
                        props.push_back(std::move(p));
                        // This adds to the properties the chain names for the same class: the
                        // tests find both Count and Whole on one object.
                        RegisterProperties(TSample::StaticClass(), std::move(props));
                        return true;
                    }();
}  // namespace
