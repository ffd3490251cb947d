// SPDX-License-Identifier: GPL-3.0-or-later
#include "options.h"

#include "formats_usage.h"
#include "module/version.h"
#include "utf8_path.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace Sorvik::Render {
namespace {

// The whole text must be the number: "1.5x" or "" are rejected.
template <typename T>
std::optional<T> parseNumber(const std::string& text)
{
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || ptr != end)
        return std::nullopt;
    return value;
}

// NAME=REST, split at the first '='; the name is trimmed of nothing, since
// parameter names are matched as given.
std::pair<std::string, std::string> splitAssignment(const std::string& option, const std::string& arg)
{
    const auto eq = arg.find('=');
    if (eq == std::string::npos || eq == 0)
        throw UsageError(option + " wants NAME=VALUE, got '" + arg + "'");
    return {arg.substr(0, eq), arg.substr(eq + 1)};
}

double parseRampEnd(const std::string& arg, const std::string& text)
{
    const auto value = parseNumber<double>(text);
    if (!value || !std::isfinite(*value) || *value < 0.0 || *value > 1.0)
        throw UsageError("--ramp wants normalized values from 0 to 1 as NAME=A:B, got '" + arg + "'");
    return *value;
}

RampRequest parseRamp(const std::string& arg)
{
    auto [name, range] = splitAssignment("--ramp", arg);
    const auto colon = range.find(':');
    if (colon == std::string::npos)
        throw UsageError("--ramp wants NAME=A:B, got '" + arg + "'");
    return {name, parseRampEnd(arg, range.substr(0, colon)), parseRampEnd(arg, range.substr(colon + 1))};
}

std::int32_t parseBlock(const std::string& text)
{
    const auto value = parseNumber<std::int32_t>(text);
    if (!value || *value < 1 || *value > maxBlockSize)
        throw UsageError("--block wants a whole number of frames from 1 to " + std::to_string(maxBlockSize) +
                         ", got '" + text + "'");
    return *value;
}

double parseTempo(const std::string& text)
{
    const auto value = parseNumber<double>(text);
    if (!value || !(*value >= minTempo && *value <= maxTempo))
        throw UsageError("--tempo wants beats per minute from " + std::to_string(static_cast<int>(minTempo)) + " to " +
                         std::to_string(static_cast<int>(maxTempo)) + ", got '" + text + "'");
    return *value;
}

// Song positions are quarter notes, negative in a count-in.
double parseBeat(const std::string& option, const std::string& text, const std::string& arg)
{
    const auto value = parseNumber<double>(text);
    if (!value || !(std::fabs(*value) <= maxBeat))
        throw UsageError(option + " wants beats from -" + std::to_string(static_cast<int>(maxBeat)) + " to " +
                         std::to_string(static_cast<int>(maxBeat)) + ", got '" + arg + "'");
    return *value;
}

std::pair<double, double> parseLoop(const std::string& arg)
{
    const auto colon = arg.find(':');
    if (colon == std::string::npos)
        throw UsageError("--loop wants A:B in beats, got '" + arg + "'");
    const double a = parseBeat("--loop", arg.substr(0, colon), arg);
    const double b = parseBeat("--loop", arg.substr(colon + 1), arg);
    if (!(a < b))
        throw UsageError("--loop wants its end after its start, got '" + arg + "'");
    return {a, b};
}

// Ticks of a beat a host rounds its song position to.
int parseTicks(const std::string& text)
{
    const auto value = parseNumber<std::int32_t>(text);
    if (!value || *value < 1 || *value > maxTicks)
        throw UsageError("--position-ticks wants a whole number of ticks a beat from 1 to " + std::to_string(maxTicks) +
                         ", got '" + text + "'");
    return *value;
}

// A time in the file, from its first frame.
double parseSeconds(const std::string& option, const std::string& text, const std::string& arg)
{
    const auto value = parseNumber<double>(text);
    if (!value || !(*value >= 0.0 && *value <= maxSeconds))
        throw UsageError(option + " wants seconds from 0 to " + std::to_string(static_cast<int>(maxSeconds)) +
                         ", got '" + arg + "'");
    return *value;
}

// T1,T2,...: kept in time order, whatever order they come in; a space
// after a comma, as in a quoted "0.5, 1.25", is no mistake.
void addTriggers(std::vector<double>& triggers, const std::string& arg)
{
    for (std::size_t from = 0;;) {
        const std::size_t comma = arg.find(',', from);
        std::string item = arg.substr(from, comma - from);
        item.erase(0, item.find_first_not_of(' '));
        item.erase(item.find_last_not_of(' ') + 1);
        const auto t = parseNumber<double>(item);
        if (!t || !(*t >= 0.0 && *t <= maxSeconds))
            throw UsageError("--trigger wants times in seconds from 0 to " +
                             std::to_string(static_cast<int>(maxSeconds)) + ", separated by commas, got '" + arg + "'");
        triggers.push_back(*t);
        if (comma == std::string::npos)
            break;
        from = comma + 1;
    }
    std::sort(triggers.begin(), triggers.end());
}

// What the command line says of the host's transport.
struct TransportArgs {
    std::optional<double> tempo, startBeat, playFrom;
    std::optional<std::pair<double, double>> loop;
    bool stopped = false;
    bool loopInBlock = false;
    int positionTicks = 0;
};

// The transport options mean something only with --tempo, and a transport
// that does not play does not loop. --play-from alone gives a transport at
// 120 BPM, as a host that knows no tempo is taken to run.
void checkTransport(Options& options, const TransportArgs& a)
{
    const std::pair<bool, const char*> needTempo[] = {{a.startBeat.has_value(), "--start-beat"},
                                                      {a.stopped, "--stopped"},
                                                      {a.loop.has_value(), "--loop"},
                                                      {a.positionTicks != 0, "--position-ticks"}};
    for (const auto& [given, option] : needTempo)
        if (given && !a.tempo)
            throw UsageError(std::string(option) + " wants --tempo");
    if (a.loopInBlock && !a.loop)
        throw UsageError("--loop-in-block wants --loop");
    if (a.playFrom && a.stopped)
        throw UsageError("--play-from starts the transport, which --stopped keeps stopped");
    if (!a.tempo && !a.playFrom)
        return;
    if (a.stopped && a.loop)
        throw UsageError("--loop wants a playing transport, not --stopped");
    TransportRequest t;
    t.tempo = a.tempo.value_or(t.tempo);
    t.playFrom = a.playFrom;
    t.startBeat = a.startBeat.value_or(0.0);
    t.stopped = a.stopped;
    t.positionTicks = a.positionTicks;
    if (a.loop) {
        t.looped = true;
        t.loopStart = a.loop->first;
        t.loopEnd = a.loop->second;
        t.loopInBlock = a.loopInBlock;
    }
    options.transport = t;
}

OutputFormat parseFormat(const std::string& text)
{
    if (text == "float32")
        return OutputFormat::Float32;
    if (text == "float64")
        return OutputFormat::Float64;
    if (text == "same")
        return OutputFormat::SameAsInput;
    throw UsageError("--format wants 'float32', 'float64' or 'same', got '" + text + "'");
}

void setOnce(std::string& field, const std::string& option, const std::string& value)
{
    if (!field.empty())
        throw UsageError(option + " given twice");
    if (value.empty())
        throw UsageError(option + " wants a non-empty value");
    field = value;
}

// Hosts find presets by their extension.
void checkSavePreset(const std::string& path)
{
    constexpr std::string_view extension = ".vstpreset";
    const std::string name = utf8Text(utf8Path(path).filename());
    if (!path.empty() && (name.size() <= extension.size() || !name.ends_with(extension)))
        throw UsageError("--save-preset wants a file name ending in .vstpreset, got '" + path + "'");
}

// Saving a preset alone renders nothing, so what shapes a render has no use.
void checkNothingToRender(const Options& options)
{
    const std::pair<bool, const char*> renderOnly[] = {
        {!options.ramps.empty(), "--ramp"},
        {!options.sideChain.empty(), "--sidechain"},
        {!options.plot.empty(), "--plot"},
        {!options.triggers.empty(), "--trigger"},
        {!options.triggerFile.empty(), "--trigger-file"},
        {options.transport && options.transport->playFrom, "--play-from"},
        {options.transport.has_value(), "--tempo"}};
    for (const auto& [given, option] : renderOnly)
        if (given)
            throw UsageError(std::string(option) + " wants an input and an output file to render");
}

}  // namespace

Options parseArgs(const std::vector<std::string>& args)
{
    Options options;
    std::vector<std::string> positional;
    TransportArgs transport;

    using Handler = std::function<void(const std::string&)>;
    const std::map<std::string, Handler> withValue{
        {"--bundle", [&](const std::string& v) { setOnce(options.bundle, "--bundle", v); }},
        {"--sidechain", [&](const std::string& v) { setOnce(options.sideChain, "--sidechain", v); }},
        {"--plot", [&](const std::string& v) { setOnce(options.plot, "--plot", v); }},
        {"--preset", [&](const std::string& v) { setOnce(options.preset, "--preset", v); }},
        {"--preset-file", [&](const std::string& v) { setOnce(options.presetFile, "--preset-file", v); }},
        {"--save-preset", [&](const std::string& v) { setOnce(options.savePreset, "--save-preset", v); }},
        {"--block", [&](const std::string& v) { options.blockSize = parseBlock(v); }},
        {"--format", [&](const std::string& v) { options.format = parseFormat(v); }},
        {"--set",
         [&](const std::string& v) {
             auto [name, text] = splitAssignment("--set", v);
             options.settings.push_back({name, text});
         }},
        {"--ramp", [&](const std::string& v) { options.ramps.push_back(parseRamp(v)); }},
        {"--tempo", [&](const std::string& v) { transport.tempo = parseTempo(v); }},
        {"--start-beat", [&](const std::string& v) { transport.startBeat = parseBeat("--start-beat", v, v); }},
        {"--loop", [&](const std::string& v) { transport.loop = parseLoop(v); }},
        {"--position-ticks", [&](const std::string& v) { transport.positionTicks = parseTicks(v); }},
        {"--play-from", [&](const std::string& v) { transport.playFrom = parseSeconds("--play-from", v, v); }},
        {"--trigger", [&](const std::string& v) { addTriggers(options.triggers, v); }},
        {"--trigger-file", [&](const std::string& v) { setOnce(options.triggerFile, "--trigger-file", v); }},
    };

    bool onlyPositional = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (onlyPositional || arg.size() < 2 || arg[0] != '-') {
            positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            onlyPositional = true;
            continue;
        }
        if (arg == "-h" || arg == "--help") {
            options.help = true;
            continue;
        }
        if (arg == "--list-params") {
            options.listParams = true;
            continue;
        }
        if (arg == "--stopped") {
            transport.stopped = true;
            continue;
        }
        if (arg == "--loop-in-block") {
            transport.loopInBlock = true;
            continue;
        }
        const auto eq = arg.find('=');
        const std::string name = arg.substr(0, eq);
        const auto handler = withValue.find(name);
        if (handler == withValue.end())
            throw UsageError("unknown option '" + name + "'");
        if (eq != std::string::npos) {
            handler->second(arg.substr(eq + 1));
        } else {
            if (i + 1 >= args.size())
                throw UsageError(name + " wants a value");
            handler->second(args[++i]);
        }
    }

    if (options.help)
        return options;
    if (options.listParams) {
        if (!positional.empty())
            throw UsageError("--list-params takes no files");
        return options;
    }
    checkTransport(options, transport);
    checkSavePreset(options.savePreset);
    if (positional.empty() && !options.savePreset.empty()) {
        checkNothingToRender(options);
        return options;
    }
    if (positional.size() != 2)
        throw UsageError(positional.size() < 2 ? "wants an input and an output file" : "too many file names");
    options.input = positional[0];
    options.output = positional[1];
    return options;
}

std::string usageText()
{
    return "sorvik-render, from Sorvik " + std::string(versionText) + R"(
Usage: sorvik-render [options] INPUT OUTPUT.wav
       sorvik-render [--preset-file FILE] [--preset NAME|N] [--set NAME=TEXT]...
                     --save-preset FILE.vstpreset
       sorvik-render --list-params [--bundle DIR]

Renders INPUT through the Sorvik VST 3 plug-in into a stereo WAV file of the
same sample format (a compressed one needs --format float32), an RF64 file
where the samples take more than the 4 GiB a WAV file holds. Without INPUT
and OUTPUT it only saves the preset of --save-preset.

)" + formatsUsage(readableFormats()) +
           R"(
  --bundle DIR        the Sorvik.vst3 bundle (default: next to this program,
                      then the VST 3 folders below)
  --set NAME=TEXT     set a parameter by its name and value text, as the
                      plug-in shows them: --set Rate="1.5 Hz" --set Mode=External
  --preset-file FILE  start from a Sorvik .vstpreset file, as a host saves them
  --preset NAME|N     start from a faceplate preset: CHOP, or its number 1 to 5
  --ramp NAME=A:B     move a parameter from normalized A to B (0 to 1) over
                      the file: --ramp Pan=0:1
  --sidechain FILE    control signal for the "External control" bus (its first
                      channel; same sample rate; padded with silence)
  --tempo BPM         give the plug-in a host transport: playing at BPM, the
                      song position valid (Sync=Tempo follows it); without
                      it the plug-in gets no transport at all
  --start-beat B      the song position of the first frame, in beats (quarter
                      notes; default 0, negative in a count-in); the transport
                      counts samples from the sample nearest to it, as a
                      host does, and gives each block its sample and beat
  --stopped           the tempo, with the transport stopped
  --loop A:B          jump back to beat A whenever the song reaches beat B
                      (from B's sample to A's), splitting the block at the
                      jump as some hosts do; the loop is sent as the host's
                      cycle
  --loop-in-block     keep blocks whole across the loop's jump, as other
                      hosts do: the plug-in jumps inside the block
  --position-ticks N  send the song position rounded down to 1/N of a beat,
                      with the exact sample position, as hosts do that count
                      in ticks (N = 960 or 1920)
  --play-from S       keep the transport stopped at the start beat until S
                      seconds into INPUT, then play from there, the block
                      starting at that frame as a host starts playing; without
                      --tempo the transport runs at 120 BPM (Retrigger=Play
                      restarts the movement there)
  --trigger T1,T2,...
                      send a note-on at each of these times, in seconds into
                      INPUT, on the plug-in's "Trigger" event input, at its
                      frame inside the block (Retrigger=Note restarts the
                      movement there)
  --trigger-file FILE.mid
                      send the note-ons of a Standard MIDI File as exported
                      from a DAW (format 0 or 1, any channel), its start at
                      INPUT's first frame, placed in seconds by its own tempo
                      map (120 BPM if it has none); with --trigger, both sets
                      of note-ons are sent
  --block N           frames per process call (default 512)
  --format same       write the input's sample format (the default)
  --format float32    write 32-bit float samples instead of the input's format
  --format float64    write 64-bit float samples, as the plug-in computes them
  --plot FILE.png     plot the Control meter, and each output channel over its
                      input
  --save-preset FILE.vstpreset
                      save the settings (preset file, preset and --set; not
                      the ramps) as a preset a host can load, named after
                      FILE without its extension
  --list-params       print the parameters, units, ranges, defaults and value
                      names, then exit
  -h, --help          print this text

Settings apply in order: the preset file, then --preset, then each --set in
the order given, then the ramps' start values. The output (and the saved
preset) is written to a temporary file and renamed when complete: a failed
run leaves an existing file as it was, and a read-only file is not replaced.
Through a symbolic link, the file it leads to is replaced and the link stays.
No output, plot or saved preset may be a file the render reads, by any name
or link, nor another of them (the saved preset may update --preset-file):
such a run is refused before anything is written.
A FIFO or a device (/dev/null, NUL) gets the whole WAV file once it is
complete, and stays what it is.
)" + std::string(platformUsage());
}

}  // namespace Sorvik::Render
