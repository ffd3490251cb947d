// SPDX-License-Identifier: GPL-3.0-or-later
// Sorvik's edit controller: registers the parameters, turns values
// into texts and back, and keeps the faceplate appearance.
#pragma once

#include "params/indication.h"
#include "params/plugin_format.h"

#include "public.sdk/source/vst/vsteditcontroller.h"

namespace Sorvik {

class Controller : public Steinberg::Vst::EditController {
public:
    // Makes the editor's view of a controller. The core knows no window
    // system: the editor library passes its own, for the platform it is
    // built for.
    using ViewMaker = Steinberg::IPlugView* (*)(Controller& controller);

    // The factory's creation function: a controller with this platform's
    // editor. It lives with the editor (source/editor/), which sits on top of
    // the core.
    static Steinberg::FUnknown* create(void* context);

    // Without a view maker the controller offers no view. `format` is the
    // one the host loaded, for the faceplate to name.
    explicit Controller(ViewMaker viewMaker = nullptr, PluginFormat format = PluginFormat::Vst3);

    Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown* context) override;
    Steinberg::tresult PLUGIN_API setComponentState(Steinberg::IBStream* stream) override;
    Steinberg::tresult PLUGIN_API setState(Steinberg::IBStream* stream) override;
    Steinberg::tresult PLUGIN_API getState(Steinberg::IBStream* stream) override;
    Steinberg::tresult PLUGIN_API getParamStringByValue(Steinberg::Vst::ParamID tag,
                                                        Steinberg::Vst::ParamValue valueNormalized,
                                                        Steinberg::Vst::String128 string) override;
    Steinberg::tresult PLUGIN_API getParamValueByString(Steinberg::Vst::ParamID tag, Steinberg::Vst::TChar* string,
                                                        Steinberg::Vst::ParamValue& valueNormalized) override;
    Steinberg::Vst::ParamValue PLUGIN_API normalizedParamToPlain(Steinberg::Vst::ParamID tag,
                                                                 Steinberg::Vst::ParamValue valueNormalized) override;
    Steinberg::Vst::ParamValue PLUGIN_API plainParamToNormalized(Steinberg::Vst::ParamID tag,
                                                                 Steinberg::Vst::ParamValue plainValue) override;
    Steinberg::IPlugView* PLUGIN_API createView(Steinberg::FIDString name) override;

    OBJ_METHODS(Controller, EditController)

    // The faceplate look: 0 "ORIGINAL", 1 "VINTAGE", 2 "SILVER". The editor
    // reads and writes it directly.
    Steinberg::int32 appearance = 0;
    // The host's marks on the controls, which the editor shows; set by the
    // CLAP plug-in as its host sends them.
    Indications indications;

    PluginFormat format() const { return format_; }

private:
    ViewMaker makeView;
    PluginFormat format_;
};

}  // namespace Sorvik
