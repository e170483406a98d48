// The MIDI player's state against a stand-in for the performance and segment, and the
// volume tool called directly as DirectMusic calls it.
#include <gtest/gtest.h>

#include <windows.h>

#include <dmusici.h>

#include <cstring>
#include <string>
#include <vector>

#include "media/midi.h"
#include "media/midi_port.h"
#include "media/midi_state.h"
#include "media/midi_tool.h"

namespace {
// One music tick is one millisecond of reference time (10000 units of 100 ns).
constexpr REFERENCE_TIME kTick = 10000;

// Records the calls that change playback as text, so a test can compare the exact sequence. Time,
// length and status queries are left out of the list and answer from the fields below.
class FakeMidiPort final : public MidiPort {
 public:
  std::vector<std::string> calls;
  bool segment = true;
  bool state = false;
  HRESULT playing = S_OK;
  MUSIC_TIME state_start = 0;  // the start of the next play's segment state
  MUSIC_TIME length = 3000;
  MUSIC_TIME music_now = 0;
  // AllocPMsg fails for the channels whose bit is set (counted in calls).
  uint32_t failing_allocs = 0;
  // Counts failed calls too, so the call number matches the channel when one message is allocated
  // per channel in order.
  int allocs = 0;
  std::vector<DMUS_MIDI_PMSG> sent;
  // Runs before the message is copied into sent, so changes it makes show up in the copy.
  void (*on_send)(DMUS_PMSG*) = nullptr;

  void Record(const std::string& call) { calls.push_back(call); }
  bool HasSegment() override { return segment; }
  // The comma operator records the call first and then yields S_OK.
  HRESULT StopAll() override { return Record("Stop"), S_OK; }
  HRESULT PlaySegment(DWORD flags) override {
    Record("PlaySegment " + std::to_string(flags));
    // From here on HasState answers true. The start time is read from state_start when asked for,
    // so a test sets that field before the position is queried.
    state = true;
    return S_OK;
  }
  HRESULT IsPlaying() override { return playing; }
  HRESULT GetTime(REFERENCE_TIME* now, MUSIC_TIME* music) override {
    // Either pointer may be null when the caller wants just one of the two clocks.
    if (now) *now = music_now * kTick;
    if (music) *music = music_now;
    return S_OK;
  }
  HRESULT MusicToReferenceTime(MUSIC_TIME music, REFERENCE_TIME* reference) override {
    *reference = music * kTick;
    return S_OK;
  }
  HRESULT AllocPMsg(ULONG size, DMUS_PMSG** message) override {
    // The shift binds tighter than the &, and allocs++ yields the old count: with 1u << 4 the
    // fifth call fails.
    const bool fail = failing_allocs >> allocs++ & 1;
    if (fail) return E_OUTOFMEMORY;
    *message = static_cast<DMUS_PMSG*>(std::malloc(size));
    std::memset(*message, 0xCD, size);  // the tool must clear it
    return S_OK;
  }
  HRESULT SendPMsg(DMUS_PMSG* message) override {
    if (on_send) on_send(message);
    // The message is freed next, so tests look at this copy. It reads a whole DMUS_MIDI_PMSG, so
    // the allocation must be at least that large.
    sent.push_back(*reinterpret_cast<DMUS_MIDI_PMSG*>(message));
    std::free(message);
    return S_OK;
  }
  HRESULT FreePMsg(DMUS_PMSG* message) override {
    std::free(message);
    return S_OK;
  }
  HRESULT GetLength(MUSIC_TIME* out) override {
    *out = length;
    return S_OK;
  }
  HRESULT SetRepeats(DWORD repeats) override { return Record("SetRepeats " + std::to_string(repeats)), S_OK; }
  HRESULT SetStartPoint(MUSIC_TIME start) override {
    return Record("SetStartPoint " + std::to_string(start)), S_OK;
  }
  bool HasState() override { return state; }
  HRESULT GetStartTime(MUSIC_TIME* start) override {
    *start = state_start;
    return S_OK;
  }
  void ReleaseState() override {
    // Releasing without a state leaves no entry, so a first play shows no ReleaseState in its
    // calls.
    if (state) Record("ReleaseState");
    state = false;
  }
};

// Puts the fake port into the player's globals for each test and starts from an empty g_midi.
class MidiPlayer : public ::testing::Test {
 protected:
  void SetUp() override {
    g_midi = {};
    g_midiPort = &port_;
  }
  void TearDown() override {
    g_midiPort = saved_;
    // The tool has to be released before g_midi is cleared, which would lose the pointer to it.
    if (g_midi.tool) g_midi.tool->Release();
    g_midi = {};
  }
  std::vector<std::string> TakeCalls() {
    std::vector<std::string> calls;
    // The swap empties the record, so the next comparison covers just the calls made since.
    calls.swap(port_.calls);
    return calls;
  }
  FakeMidiPort port_;
  MidiPort* saved_ = g_midiPort;
};

using Calls = std::vector<std::string>;
const std::string kBeat = std::to_string(DMUS_SEGF_BEAT);

TEST_F(MidiPlayer, NestedPausesResumeAtThePausedPoint) {
  port_.state_start = 500;
  ASSERT_EQ(PlayMidi(0), 1);
  EXPECT_EQ(TakeCalls(), (Calls{"Stop", "SetStartPoint 0", "SetRepeats 0", "PlaySegment " + kBeat}));
  EXPECT_EQ(g_midi.length, 3000 * kTick);

  port_.music_now = 1700;
  // The position counts from the start of the segment state: 1700 - 500 = 1200.
  EXPECT_EQ(GetMidiPosition(), 1200);
  ASSERT_EQ(PauseMidi(), 1);
  EXPECT_EQ(TakeCalls(), (Calls{"Stop", "SetStartPoint 1200", "ReleaseState"}));
  EXPECT_EQ(g_midi.pause_count, 1);

  port_.playing = S_FALSE;
  EXPECT_EQ(IsMidiPlaying(), 0);
  // Once the port reports S_FALSE the position reads 0, although the pause has stored 1200 to
  // resume from.
  EXPECT_EQ(GetMidiPosition(), 0);
  ASSERT_EQ(PauseMidi(), 1);
  EXPECT_EQ(g_midi.pause_count, 2);
  ASSERT_EQ(ResumeMidi(), 1);
  // Covers the second pause as well: neither it nor the first of the two resumes reaches the port,
  // as the count only goes 1, 2, 1.
  EXPECT_EQ(TakeCalls(), Calls{});  // still paused

  port_.state_start = 5000;
  ASSERT_EQ(ResumeMidi(), 1);
  // No SetStartPoint here, because the pause has already set it to 1200.
  EXPECT_EQ(TakeCalls(), (Calls{"SetRepeats 0", "PlaySegment " + kBeat}));
  port_.playing = S_OK;
  port_.music_now = 5300;
  EXPECT_EQ(GetMidiPosition(), 1500);  // 1200 before the pause and 300 since

  // Resuming with no pause left does nothing; a new play clears the count.
  EXPECT_EQ(ResumeMidi(), 1);
  EXPECT_EQ(TakeCalls(), Calls{});
  // Set by hand to stand for pauses that were never resumed; the play must drop them, or a later
  // resume would count down from 3.
  g_midi.pause_count = 3;
  ASSERT_EQ(PlayMidi(0), 1);
  EXPECT_EQ(g_midi.pause_count, 0);
  EXPECT_EQ(g_midi.resume_point, 0);
}

TEST_F(MidiPlayer, ARepeatingSegmentWrapsThePositionAndTheResumePoint) {
  SetMidiRepeat(1);
  ASSERT_EQ(PlayMidi(0), 1);
  // Entry 2 follows Stop and SetStartPoint in the order that a play makes its calls.
  EXPECT_EQ(TakeCalls()[2], "SetRepeats " + std::to_string(DMUS_SEG_REPEAT_INFINITE));
  port_.music_now = 7000;  // in the third pass
  // The segment is 3000 long and started at 0, so 7000 is two full passes and 1000 into the third.
  EXPECT_EQ(GetMidiPosition(), 1000);
  ASSERT_EQ(PauseMidi(), 1);
  EXPECT_EQ(TakeCalls(), (Calls{"Stop", "SetStartPoint 1000", "ReleaseState"}));

  port_.state_start = 9000;
  ASSERT_EQ(ResumeMidi(), 1);
  port_.music_now = 11500;  // 2500 after the resume: 3500 in all, wrapped
  // Both sides come to 500: the player adds the stored 1000 to the 2500 since the resume and wraps
  // 3500, while 9500 wraps to the same point.
  EXPECT_EQ(GetMidiPosition(), (7000 + 2500) % 3000);
}

TEST_F(MidiPlayer, WithoutASegmentPlayAndStopSucceedAndNothingPlays) {
  port_.segment = false;
  EXPECT_EQ(PlayMidi(0), 1);
  EXPECT_EQ(StopMidi(0), 1);
  EXPECT_EQ(PauseMidi(), 1);
  EXPECT_EQ(IsMidiPlaying(), 0);
  EXPECT_EQ(GetMidiPosition(), 0);
  // Even the stop and the pause leave the port untouched when there is no segment.
  EXPECT_EQ(TakeCalls(), Calls{});
  // No tool is installed in this test: the volume reads 0, yet setting it still answers 1.
  EXPECT_EQ(GetMidiVolume(), 0);
  EXPECT_EQ(SetMidiVolume(50), 1);
  EXPECT_EQ(LoadMidi("none.mid"), 0);  // no loader
}

TEST_F(MidiPlayer, TheVolumeIsClampedAndSentOnEveryChannel) {
  // The player's globals own this reference; TearDown releases it.
  g_midi.tool = new CDxMusicMessageTrapTool;
  struct Case {
    int percent, volume;
  };
  for (const Case c : {Case{150, 100}, Case{-5, 0}, Case{50, 50}}) {
    port_.sent.clear();
    // Three rounds make 48 allocations; starting again from 0 keeps the shift in AllocPMsg below
    // the 32 bits of its mask.
    port_.allocs = 0;
    ASSERT_EQ(SetMidiVolume(c.percent), 1);
    EXPECT_EQ(GetMidiVolume(), c.volume);
    ASSERT_EQ(port_.sent.size(), 16u);
    // A channel that has had no volume message counts as 127, so 50 percent gives 127 * 50 / 100 =
    // 63 in whole numbers.
    EXPECT_EQ(port_.sent[0].bByte2, 127 * c.volume / 100);
  }
}

// A graph whose StampPMsg answers as told.
class FakeGraph final : public IDirectMusicGraph {
 public:
  HRESULT stamp = S_OK;
  int stamped = 0;
  STDMETHOD(QueryInterface)(REFIID, void**) override { return E_NOINTERFACE; }
  // The graph is a member of the fixture, so references are not counted and Release never deletes
  // it.
  STDMETHOD_(ULONG, AddRef)() override { return 1; }
  STDMETHOD_(ULONG, Release)() override { return 1; }
  // Counts the call even when the answer is a failure.
  STDMETHOD(StampPMsg)(DMUS_PMSG*) override { return ++stamped, stamp; }
  STDMETHOD(InsertTool)(IDirectMusicTool*, DWORD*, DWORD, LONG) override { return E_NOTIMPL; }
  STDMETHOD(GetTool)(DWORD, IDirectMusicTool**) override { return E_NOTIMPL; }
  STDMETHOD(RemoveTool)(IDirectMusicTool*) override { return E_NOTIMPL; }
};

// Fields not passed in stay zero, the times and the flags among them.
DMUS_MIDI_PMSG Message(DWORD type, BYTE status, BYTE control, BYTE value, DWORD pchannel, IDirectMusicGraph* graph) {
  DMUS_MIDI_PMSG message = {};
  message.dwSize = sizeof message;
  message.dwType = type;
  message.bStatus = status;
  message.bByte1 = control;
  message.bByte2 = value;
  message.dwPChannel = pchannel;
  message.pGraph = graph;
  return message;
}

// Drives the tool directly, without the player's globals. The tool starts with one reference,
// which TearDown gives back.
class VolumeTool : public ::testing::Test {
 protected:
  void TearDown() override { tool_->Release(); }
  HRESULT Process(DMUS_MIDI_PMSG* message) {
    return tool_->ProcessPMsg(nullptr, reinterpret_cast<DMUS_PMSG*>(message));
  }
  CDxMusicMessageTrapTool* tool_ = new CDxMusicMessageTrapTool;
  FakeGraph graph_;
  FakeMidiPort port_;
};

TEST_F(VolumeTool, ChannelVolumeMessagesAreScaledAndRememberedForTheFirstSixteenPChannels) {
  // With send 0 a null port will do, as nothing is sent.
  tool_->SetVolume(nullptr, 50, 0);
  struct Case {
    DWORD type;
    BYTE status, control, value;
    DWORD pchannel;
    BYTE expected;
  };
  const Case cases[] = {
      {DMUS_PMSGT_MIDI, 0xB0, 7, 100, 3, 50},
      {DMUS_PMSGT_MIDI, 0xB0, 7, 127, 15, 63},
      {DMUS_PMSGT_MIDI, 0xB0, 7, 1, 0, 0},
      {DMUS_PMSGT_MIDI, 0xB0, 7, 80, 16, 40},      // scaled, not remembered
      {DMUS_PMSGT_MIDI, 0xB0, 7, 80, 0xFFFFFFFF, 40},
      {DMUS_PMSGT_MIDI, 0xB0, 10, 100, 4, 100},    // pan: untouched
      {DMUS_PMSGT_MIDI, 0x90, 7, 100, 5, 100},     // a note, not a controller
      {DMUS_PMSGT_NOTE, 0xB0, 7, 100, 6, 100},     // not a MIDI message
  };
  // Scaling truncates: 127 becomes 63 and 1 becomes 0. The PChannel 0xFFFFFFFF would be -1 if read
  // as signed and must not pass for one of the first sixteen.
  for (const Case& c : cases) {
    DMUS_MIDI_PMSG message = Message(c.type, c.status, c.control, c.value, c.pchannel, &graph_);
    EXPECT_EQ(Process(&message), DMUS_S_REQUEUE);
    EXPECT_EQ(message.bByte2, c.expected) << "value " << int(c.value) << " on " << c.pchannel;
  }
  // Messages that pass through unchanged are stamped too, since they have to travel on.
  EXPECT_EQ(graph_.stamped, 8);
  EXPECT_EQ(tool_->channel_volume(3), 100);
  EXPECT_EQ(tool_->channel_volume(15), 127);
  // The value before scaling is remembered, 1 and not 0, so a later change of volume starts from
  // what the music asked for.
  EXPECT_EQ(tool_->channel_volume(0), 1);
  EXPECT_EQ(tool_->channel_volume(4), 127);
  EXPECT_EQ(tool_->channel_volume(5), 127);
  EXPECT_EQ(tool_->channel_volume(6), 127);

  // Without a graph, or when stamping fails, the message is dropped untouched.
  DMUS_MIDI_PMSG lost = Message(DMUS_PMSGT_MIDI, 0xB0, 7, 90, 2, nullptr);
  EXPECT_EQ(Process(&lost), DMUS_S_FREE);
  graph_.stamp = E_FAIL;
  lost.pGraph = &graph_;
  EXPECT_EQ(Process(&lost), DMUS_S_FREE);
  EXPECT_EQ(lost.bByte2, 90);
  // The 90 was not remembered either: stamping has to succeed before the value is looked at.
  EXPECT_EQ(tool_->channel_volume(2), 127);
}

TEST_F(VolumeTool, SetVolumeSendsTheSixteenChannelVolumesScaled) {
  DMUS_MIDI_PMSG music = Message(DMUS_PMSGT_MIDI, 0xB0, 7, 100, 9, &graph_);
  // Processed at the starting volume, this makes channel 9 remember 100 while the others keep 127.
  Process(&music);
  port_.music_now = 4321;
  port_.failing_allocs = 1u << 4;  // channel 4 gets no message; the rest still go
  tool_->SetVolume(&port_, 50, 1);
  ASSERT_EQ(port_.sent.size(), 15u);
  for (const DMUS_MIDI_PMSG& m : port_.sent) {
    const DWORD channel = m.dwPChannel;
    SCOPED_TRACE(channel);
    EXPECT_NE(channel, 4u);
    EXPECT_EQ(m.dwSize, 64u);
    EXPECT_EQ(m.dwType, static_cast<DWORD>(DMUS_PMSGT_MIDI));
    EXPECT_EQ(m.dwFlags, 6u);
    // Stamped with the port's current music time, so the change takes effect now.
    EXPECT_EQ(m.mtTime, 4321);
    EXPECT_EQ(m.rtTime, 0);
    EXPECT_EQ(m.pTool, nullptr);
    EXPECT_EQ(m.pGraph, nullptr);
    EXPECT_EQ(m.bStatus, 0xB0);
    EXPECT_EQ(m.bByte1, 7);
    // Channel 9 scales its remembered 100 to 50, the others 127 * 50 / 100 = 63.
    EXPECT_EQ(m.bByte2, channel == 9 ? 50 : 63);
    // The port fills new messages with 0xCD, so a zero in the padding shows that the block was
    // cleared.
    EXPECT_EQ(m.bPad[0], 0);
  }
  EXPECT_EQ(tool_->volume(), 50);

  // Values over 100, negative ones included, change nothing and send nothing.
  port_.sent.clear();
  tool_->SetVolume(&port_, 101, 1);
  // Taken as unsigned, -1 is far above 100 and fails the same check.
  tool_->SetVolume(&port_, -1, 1);
  EXPECT_TRUE(port_.sent.empty());
  EXPECT_EQ(tool_->volume(), 50);
  // Without send only the volume changes, and it scales later music.
  tool_->SetVolume(&port_, 20, 0);
  EXPECT_TRUE(port_.sent.empty());
  DMUS_MIDI_PMSG later = Message(DMUS_PMSGT_MIDI, 0xB0, 7, 80, 1, &graph_);
  Process(&later);
  // 80 * 20 / 100 = 16.
  EXPECT_EQ(later.bByte2, 16);
}

// A performance that hands each sent message to the tool on a thread of its own and waits
// for it, as DirectMusic may while it holds its own locks.
CDxMusicMessageTrapTool* g_sendTool;
FakeGraph* g_sendGraph;
DWORD WINAPI ProcessOnOtherThread(void* message) {
  auto* midi = static_cast<DMUS_MIDI_PMSG*>(message);
  // SetVolume sends its messages without a graph, and the tool drops such messages before it
  // scales them, so one is lent for the call and taken away again.
  midi->pGraph = g_sendGraph;
  g_sendTool->ProcessPMsg(nullptr, static_cast<DMUS_PMSG*>(message));
  midi->pGraph = nullptr;
  return 0;
}
// A second thread is needed because a Windows critical section lets its owner in again: on the
// sending thread a lock still held could go unnoticed. The limit of 5 seconds turns a deadlock
// into a failed test.
void SendThroughOtherThread(DMUS_PMSG* message) {
  HANDLE thread = CreateThread(nullptr, 0, ProcessOnOtherThread, message, 0, nullptr);
  ASSERT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0) << "the tool's lock is still held";
  CloseHandle(thread);
}

TEST_F(VolumeTool, SendingDoesNotHoldTheLockThatProcessingTakes) {
  // The thread function has no access to the fixture, so it gets the tool and the graph through
  // globals, set before the first send.
  g_sendTool = tool_;
  g_sendGraph = &graph_;
  port_.on_send = SendThroughOtherThread;
  tool_->SetVolume(&port_, 40, 1);
  EXPECT_EQ(port_.sent.size(), 16u);
  // One stamp per message shows that the tool really processed all sixteen while SetVolume was
  // still sending.
  EXPECT_EQ(graph_.stamped, 16);
}

TEST_F(VolumeTool, AnswersAsADirectMusicTool) {
  // Starts as a non-null value, so the null below proves that a refused query clears the pointer.
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(tool_->QueryInterface(IID_IDirectMusicGraph, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  ASSERT_EQ(tool_->QueryInterface(IID_IDirectMusicTool, &out), S_OK);
  EXPECT_EQ(out, static_cast<IDirectMusicTool*>(tool_));
  ASSERT_EQ(tool_->QueryInterface(IID_IUnknown, &out), S_OK);
  // One reference from the constructor and two from the successful queries make 3. The releases
  // below end at 1, which is left for TearDown.
  EXPECT_EQ(tool_->Release(), 2u);
  EXPECT_EQ(tool_->Release(), 1u);
  EXPECT_EQ(tool_->AddRef(), 2u);
  EXPECT_EQ(tool_->Release(), 1u);

  DWORD value = 0;
  EXPECT_EQ(tool_->GetMsgDeliveryType(&value), S_OK);
  EXPECT_EQ(value, static_cast<DWORD>(DMUS_PMSGF_TOOL_IMMEDIATE));
  EXPECT_EQ(tool_->GetMediaTypeArraySize(&value), S_OK);
  EXPECT_EQ(value, 1u);
  DWORD types[2] = {77, 77};
  DWORD* array = types;
  // The caller supplies the array, and its count must be exactly the size reported above: 2 fails,
  // 1 succeeds.
  EXPECT_EQ(tool_->GetMediaTypes(&array, 2), E_FAIL);
  EXPECT_EQ(tool_->GetMediaTypes(&array, 1), S_OK);
  EXPECT_EQ(types[0], static_cast<DWORD>(DMUS_PMSGT_MIDI));
  EXPECT_EQ(tool_->Init(nullptr), E_NOTIMPL);
  EXPECT_EQ(tool_->Flush(nullptr, nullptr, 0), E_NOTIMPL);
}
}  // namespace
