// SPDX-License-Identifier: GPL-3.0-or-later
// The module's class factory and its module hooks. The factory object itself
// is the SDK's CPluginFactory; what Sorvik adds is the data.
#include "controller/controller.h"
#include "module/factory_info.h"
#include "params/ids.h"
#include "processor/processor.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/vsttypes.h"
#include "public.sdk/source/main/pluginfactory.h"

namespace Sorvik {

using namespace Steinberg;

const PFactoryInfo& factoryInfo()
{
    static const PFactoryInfo info(vendorName, "", contactEmail, PFactoryInfo::kUnicode);
    return info;
}

// Built on first use and kept for the module's lifetime; the static's own
// guard makes that happen once even with concurrent first calls.
const PClassInfo2& processorClass()
{
    static const PClassInfo2 info(processorID, PClassInfo::kManyInstances, kVstAudioEffectClass, processorName,
                                  Vst::kDistributable, processorSubCategories, "", pluginVersion, kVstVersionString);
    return info;
}

const PClassInfo2& controllerClass()
{
    static const PClassInfo2 info(controllerID, PClassInfo::kManyInstances, kVstComponentControllerClass,
                                  controllerName, 0, "", "", pluginVersion, kVstVersionString);
    return info;
}

}  // namespace Sorvik

// The plug-in has no module-wide resources: the editor starts its drawing
// library itself.
bool InitModule() { return true; }
bool DeinitModule() { return true; }

SMTG_EXPORT_SYMBOL Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory()
{
    using namespace Steinberg;
    if (gPluginFactory) {
        gPluginFactory->addRef();
        return gPluginFactory;
    }
    gPluginFactory = new CPluginFactory(Sorvik::factoryInfo());
    gPluginFactory->registerClass(&Sorvik::processorClass(), Sorvik::Processor::create);
    gPluginFactory->registerClass(&Sorvik::controllerClass(), Sorvik::Controller::create);
    return gPluginFactory;
}
