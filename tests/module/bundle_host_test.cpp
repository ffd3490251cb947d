// SPDX-License-Identifier: GPL-3.0-or-later
// Loads the built bundle the way a host does, through its exported entry
// points only (dlopen natively, LoadLibrary under wine), and plays host to
// the classes it creates.
#include "torture/plugin_module.h"

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/base/ustring.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/parameterchanges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

std::string bundlePath;

std::string ascii(const TChar* text)
{
    char buffer[129] = {};
    UString(const_cast<TChar*>(text), 128).toAscii(buffer, 128);
    return buffer;
}

TEST(Bundle, LoadsDescribesCreatesAndProcesses)
{
    Sorvik::Torture::PluginModule module(bundlePath);
    ASSERT_TRUE(module.loaded()) << "cannot load " << bundlePath;
    ASSERT_TRUE(module.enter());
    {
        IPluginFactory* plain = module.factory();
        ASSERT_NE(plain, nullptr);
        FUnknownPtr<IPluginFactory2> factory(plain);
        ASSERT_TRUE(factory);

        PFactoryInfo info{};
        factory->getFactoryInfo(&info);
        EXPECT_STREQ(info.vendor, "Sorvik DSP");
        ASSERT_EQ(factory->countClasses(), 2);

        TUID processorCid{}, controllerCid{};
        for (int32 i = 0; i < 2; ++i) {
            PClassInfo2 c{};
            ASSERT_EQ(factory->getClassInfo2(i, &c), kResultOk);
            EXPECT_STREQ(c.version, SORVIK_PROJECT_VERSION);
            EXPECT_STREQ(c.sdkVersion, "VST 3.7.10");
            EXPECT_EQ(c.cardinality, PClassInfo::kManyInstances);
            if (std::string(c.category) == kVstAudioEffectClass) {
                EXPECT_STREQ(c.name, "Sorvik");
                EXPECT_STREQ(c.subCategories, "Fx|Spatial");
                EXPECT_EQ(c.classFlags, 1u);
                std::memcpy(processorCid, c.cid, sizeof(TUID));
            } else {
                EXPECT_STREQ(c.category, kVstComponentControllerClass);
                EXPECT_STREQ(c.name, "Sorvik Controller");
                EXPECT_EQ(c.classFlags, 0u);
                std::memcpy(controllerCid, c.cid, sizeof(TUID));
            }
        }

        IComponent* componentRaw = nullptr;
        ASSERT_EQ(factory->createInstance(processorCid, IComponent::iid, reinterpret_cast<void**>(&componentRaw)),
                  kResultOk);
        IPtr<IComponent> component = owned(componentRaw);
        TUID paired{};
        component->getControllerClassId(paired);
        EXPECT_EQ(std::memcmp(paired, controllerCid, sizeof(TUID)), 0);

        IEditController* controllerRaw = nullptr;
        ASSERT_EQ(
            factory->createInstance(controllerCid, IEditController::iid, reinterpret_cast<void**>(&controllerRaw)),
            kResultOk);
        IPtr<IEditController> controller = owned(controllerRaw);

        ASSERT_EQ(component->initialize(nullptr), kResultOk);
        ASSERT_EQ(controller->initialize(nullptr), kResultOk);
        FUnknownPtr<IAudioProcessor> processor(component);
        ASSERT_TRUE(processor);

        // Wire them as a host does: the processor's state into the controller.
        {
            IPtr<MemoryStream> state = owned(new MemoryStream());
            ASSERT_EQ(component->getState(state), kResultOk);
            state->seek(0, IBStream::kIBSeekSet, nullptr);
            EXPECT_EQ(controller->setComponentState(state), kResultOk);
        }
        EXPECT_EQ(controller->getParameterCount(), 22);  // the twenty-one of the table and the meter

        SpeakerArrangement ins[2] = {SpeakerArr::kStereo, SpeakerArr::kMono};
        SpeakerArrangement outs[1] = {SpeakerArr::kStereo};
        EXPECT_EQ(processor->setBusArrangements(ins, 2, outs, 1), kResultOk);
        ProcessSetup setup{kRealtime, kSample32, 256, 48000.0};
        ASSERT_EQ(processor->setupProcessing(setup), kResultOk);
        ASSERT_EQ(component->setActive(true), kResultOk);
        processor->setProcessing(true);

        // Manual mode, hard left, automated inside the block.
        std::vector<float> inL(256, 0.5f), inR(256, 0.5f), outL(256), outR(256);
        float* inPtrs[2] = {inL.data(), inR.data()};
        float* outPtrs[2] = {outL.data(), outR.data()};
        AudioBusBuffers inBus, outBus;
        inBus.numChannels = outBus.numChannels = 2;
        inBus.channelBuffers32 = inPtrs;
        outBus.channelBuffers32 = outPtrs;
        ParameterChanges changes(4), meter(1);
        int32 index = 0;
        changes.addParameterData(9, index)->addPoint(0, 0.0, index);
        changes.addParameterData(1, index)->addPoint(0, 0.0, index);
        changes.addParameterData(7, index)->addPoint(128, 1.0, index);
        ProcessData data;
        data.symbolicSampleSize = kSample32;
        data.numSamples = 256;
        data.numInputs = 1;
        data.inputs = &inBus;
        data.numOutputs = 1;
        data.outputs = &outBus;
        data.inputParameterChanges = &changes;
        data.outputParameterChanges = &meter;
        ASSERT_EQ(processor->process(data), kResultOk);
        EXPECT_GT(outL[127], outR[127]);  // moving left
        EXPECT_EQ(outL[128], 0.5f);       // bypassed from sample 128
        EXPECT_EQ(outR[255], 0.5f);
        ASSERT_EQ(meter.getParameterCount(), 1);
        IParamValueQueue* meterQueue = meter.getParameterData(0);
        EXPECT_EQ(meterQueue->getParameterId(), 100u);
        int32 offset = -1;
        ParamValue position = -1;
        meterQueue->getPoint(0, offset, position);
        EXPECT_EQ(offset, 255);
        EXPECT_LT(position, 0.5);

        // Texts through the controller, both ways.
        String128 text{};
        ASSERT_EQ(controller->getParamStringByValue(0, 0.62, text), kResultOk);
        EXPECT_EQ(ascii(text), "0.49 Hz");
        ASSERT_EQ(controller->getParamStringByValue(8, 1.0 / 3.0, text), kResultOk);
        EXPECT_EQ(ascii(text), "Saw up");
        ParamValue parsed = -1;
        UString(text, 128).fromAscii("External");
        ASSERT_EQ(controller->getParamValueByString(9, text, parsed), kResultOk);
        EXPECT_EQ(parsed, 1.0);
        // The editor is made without a display (a headless host, the
        // validator); only attaching it needs the window system.
        IPlugView* view = controller->createView("editor");
        ASSERT_NE(view, nullptr);
#ifndef _WIN32
        EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);
        EXPECT_EQ(view->attached(reinterpret_cast<void*>(std::uintptr_t{1}), kPlatformTypeX11EmbedWindowID),
                  kResultFalse);
#endif
        view->release();

        processor->setProcessing(false);
        component->setActive(false);
        component->terminate();
        controller->terminate();
    }
    EXPECT_TRUE(module.leave());
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bundle_host_test BUNDLE_BINARY\n");
        return 2;
    }
    bundlePath = argv[1];
#ifndef _WIN32
    // As on a build server or in a headless host.
    unsetenv("DISPLAY");
#endif
    return RUN_ALL_TESTS();
}
