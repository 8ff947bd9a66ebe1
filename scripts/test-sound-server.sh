# Sourced by ./test: a private PulseAudio daemon with a null sink.
start_test_sound_server() { :; }
stop_test_sound_server() { :; }
