// SPDX-License-Identifier: GPL-3.0-or-later
#include "module/factory_info.h"
#include "params/ids.h"

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <gtest/gtest.h>

#include <string>

extern bool InitModule();
extern bool DeinitModule();

namespace Sorvik {
namespace {

using namespace Steinberg;

// The SDK keeps its factory's reference count to itself; add and release
// report it.
uint32 refCount(FUnknown* object)
{
    object->addRef();
    return object->release();
}

TEST(Factory, IsSharedWhileAliveAndRebuiltAfterwards)
{
    EXPECT_TRUE(InitModule());
    IPluginFactory* first = GetPluginFactory();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(refCount(first), 1u);
    IPluginFactory* second = GetPluginFactory();
    EXPECT_EQ(second, first);
    EXPECT_EQ(refCount(first), 2u);
    second->release();
    first->release();

    IPluginFactory* fresh = GetPluginFactory();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->countClasses(), 2);
    fresh->release();
    EXPECT_TRUE(DeinitModule());
}

TEST(Factory, DescribesTheModuleAndItsTwoClasses)
{
    IPluginFactory* plain = GetPluginFactory();
    FUnknownPtr<IPluginFactory2> factory(plain);
    ASSERT_TRUE(factory);

    PFactoryInfo info{};
    ASSERT_EQ(factory->getFactoryInfo(&info), kResultOk);
    EXPECT_STREQ(info.vendor, "Sorvik DSP");
    EXPECT_STREQ(info.url, "");
    EXPECT_EQ(std::string(info.email).rfind("mailto:", 0), 0u);
    EXPECT_EQ(info.flags, PFactoryInfo::kUnicode);

    struct Expected {
        const FUID& cid;
        const char* category;
        const char* name;
        uint32 flags;
        const char* subCategories;
    } classes[] = {
        {processorID, "Audio Module Class", "Sorvik", 1, "Fx|Spatial"},
        {controllerID, "Component Controller Class", "Sorvik Controller", 0, ""},
    };
    ASSERT_EQ(factory->countClasses(), 2);
    for (int32 i = 0; i < 2; ++i) {
        PClassInfo2 c{};
        ASSERT_EQ(factory->getClassInfo2(i, &c), kResultOk);
        const Expected& e = classes[i];
        EXPECT_TRUE(FUID::fromTUID(c.cid) == e.cid) << i;
        EXPECT_EQ(c.cardinality, PClassInfo::kManyInstances);
        EXPECT_STREQ(c.category, e.category);
        EXPECT_STREQ(c.name, e.name);
        EXPECT_EQ(c.classFlags, e.flags);
        EXPECT_STREQ(c.subCategories, e.subCategories);
        EXPECT_STREQ(c.vendor, "");
        EXPECT_STREQ(c.version, SORVIK_PROJECT_VERSION);
        EXPECT_STREQ(c.sdkVersion, "VST 3.7.10");
    }

    // The processor names the controller class it belongs with.
    Vst::IComponent* component = nullptr;
    ASSERT_EQ(factory->createInstance(processorID.toTUID(), Vst::IComponent::iid, reinterpret_cast<void**>(&component)),
              kResultOk);
    TUID paired{};
    ASSERT_EQ(component->getControllerClassId(paired), kResultOk);
    EXPECT_TRUE(FUID::fromTUID(paired) == controllerID);
    component->release();

    Vst::IEditController* controller = nullptr;
    EXPECT_EQ(factory->createInstance(controllerID.toTUID(), Vst::IEditController::iid,
                                      reinterpret_cast<void**>(&controller)),
              kResultOk);
    ASSERT_NE(controller, nullptr);
    controller->release();

    void* nothing = nullptr;
    EXPECT_NE(factory->createInstance(FUID(1, 2, 3, 4).toTUID(), FUnknown::iid, &nothing), kResultOk);
    plain->release();
}

}  // namespace
}  // namespace Sorvik
