-- SPDX-License-Identifier: GPL-3.0-or-later
-- A session as Ardour itself makes one, through its headless Lua session
-- tool (ardour7-lua), on the JACK server the test runs, so that Ardour's
-- window finds the engine it was saved with:
--   ardour7-lua ardour_session.lua FOLDER
-- One stereo audio track "Sorvik" holding Sorvik.vst3; the session's tracks
-- monitor their inputs, so that a sine fed in plays through the plug-in without a recording.
AudioEngine:set_backend("JACK", "", "")
local session = create_session(arg[1], "sorvik", 48000)
assert(session, "Ardour could not create the session")
local tracks = session:new_audio_track(2, 2, nil, 1, "Sorvik", ARDOUR.PresentationInfo.max_order,
  ARDOUR.TrackMode.Normal, true)
for track in tracks:iter() do
  local plugin = ARDOUR.LuaAPI.new_plugin(session, "Sorvik", ARDOUR.PluginType.VST3, "")
  assert(not plugin:isnil(), "Ardour does not know Sorvik.vst3")
  assert(track:add_processor_by_index(plugin, 0, nil, true) == 0, "Ardour would not put Sorvik on the track")
end
session:cfg():set_session_monitoring(ARDOUR.MonitorChoice.MonitorInput)
session:save_state("", false, false, false, false, false)
close_session()
