// Attaches each module's command bodies to the dispatcher. One binder per module, each in its
// own commands_<module>.cpp.
#pragma once

#include "desktop/dispatcher.hpp"
#include "dictation/state.hpp"

namespace vantor::desktop {

void bind_builtin_commands(Dispatcher& d);
void bind_recording_commands(Dispatcher& d);
void bind_after_stop_commands(Dispatcher& d);
void bind_drafts_commands(Dispatcher& d);
void bind_meeting_detect_commands(Dispatcher& d);
void bind_theme_commands(Dispatcher& d);
void bind_perf_telemetry_commands(Dispatcher& d);
void bind_secure_store_commands(Dispatcher& d);
void bind_upload_commands(Dispatcher& d);
void bind_zoom_import_commands(Dispatcher& d);
void bind_tray_commands(Dispatcher& d);
void bind_widget_commands(Dispatcher& d);
void bind_vaxo_chat_commands(Dispatcher& d);
// The main-window reveal and the privacy toast.
void bind_surface_commands(Dispatcher& d);

void bind_dictation_commands(Dispatcher& d);
// Registers the dictation service (its state and the microphone) at start-up.
void register_dictation(shell::App& app);
// The same with a context of the caller's; nothing when a service is registered already.
void register_dictation(shell::App& app, dictation::DictationContext ctx);
// The program's dictation surroundings: its clock, events, local data folder and the PulseAudio
// microphone, with the model files from `models`.
dictation::DictationContext program_dictation_context(shell::App& app,
                                                      dictation::ModelSource models);
// Where the program downloads the dictation model from: the configured storage host.
dictation::ModelSource dictation_model_source();

// Every command body the program has, bound to its name.
void bind_all_commands(Dispatcher& d);

}  // namespace vantor::desktop
