/*
 * Checks the class references of TObject descendants through an abstract class and a concrete one
 * below it: first name, parent and ancestry, then making an instance from a registered name.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/vcl/Exceptions.h"
#include "platform/vcl/Object.h"

namespace {

class TAnimal : public TObject {
    ZENTA_ABSTRACT_CLASS(TAnimal, TObject)
public:
    virtual int Legs() const = 0;
};

class TDog : public TAnimal {
    ZENTA_CLASS(TDog, TAnimal)
public:
    int Legs() const override { return 4; }
};

TEST(Object, ClassReferencesKnowNameParentAndAncestry) {
    TDog dog;
    TObject& o = dog;
    EXPECT_EQ(o.ClassName(), u"TDog");
    EXPECT_EQ(o.ClassParent(), TAnimal::StaticClass());
    EXPECT_TRUE(o.InheritsFrom(TObject::StaticClass()));
    EXPECT_TRUE(o.InheritsFrom(TAnimal::StaticClass()));
    EXPECT_FALSE(TAnimal::StaticClass()->InheritsFrom(TDog::StaticClass()));
    // TObject is the root, so its parent is null and a walk up the ancestry ends there.
    EXPECT_EQ(TObject::StaticClass()->ClassParent(), nullptr);
}

TEST(Object, ClassesAreMadeAndFoundByName) {
    RegisterClass(TDog::StaticClass());
    RegisterClass(TAnimal::StaticClass());
    // The lookup ignores letter case: tdog finds TDog. The caller owns the new instance.
    std::unique_ptr<TObject> made(FindClass(u"tdog")->NewInstance());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->ClassType(), TDog::StaticClass());
    EXPECT_EQ(FindClass(u"TAnimal")->NewInstance(), nullptr);  // abstract
    EXPECT_EQ(GetClass(u"TCat"), nullptr);
    EXPECT_THROW(FindClass(u"TCat"), EClassNotFound);
}

}  // namespace
