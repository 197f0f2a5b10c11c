/*
 * Tests device names opened as text files, from the refusals at opening to the exact bytes a
 * device receives. The width rule is called directly; the other tests open names through TextFiles
 * on a fake platform and look at the error code, the open handles and what the fake unit was sent.
 * A unit has to be added to the fake before its name is opened, or the open is refused as
 * unavailable. Tests that need a particular console build their own platform, console and files
 * instead of using the fixture's.
 */
#include "textio/files/named_devices.h"

#include <gtest/gtest.h>

#include "test_support/text_files_fixture.h"

namespace textio {
namespace {

using platform::Condition;
using platform::DeviceUnit;
using platform::fake::Op;
using test_support::ErrorOf;

// The boundary is inclusive: at column 10 of 80, 70 characters end exactly at 80 and stay, while
// 71 need a new line. At column 81 even an empty text gets one, because the line is already over
// its width. 255 stands for no limit, so 254 is the widest limit that is still checked.
TEST(DeviceNameTest, WidthCheck) {
  struct Case {
    int column;
    int width;
    std::size_t text;
    bool line_end_first;
  };
  const std::vector<Case> cases = {
      {0, 80, 300, false},    // at the start of a line everything fits
      {10, 255, 300, false},  // no width limit
      {10, 80, 70, false},   {10, 80, 71, true},
      {81, 80, 0, true},     {1, 255 - 1, 256, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.column << " " << c.width << " " << c.text);
    EXPECT_EQ(NeedsLineEndFirst(c.column, c.width, c.text), c.line_end_first);
  }
}

class NamedDevicesTest : public test_support::TextFilesTest {
 protected:
  // With every unit present, a refused open can only come from the mode or the option text, or
  // from PIPE:, which is refused before either is looked at.
  void AddAllUnits() {
    for (DeviceUnit unit : {DeviceUnit::kTerminal, DeviceUnit::kSerial1,
                            DeviceUnit::kSerial2, DeviceUnit::kPrinter1,
                            DeviceUnit::kPrinter2, DeviceUnit::kPrinter3}) {
      fake_.AddDeviceUnit(unit, "");
    }
  }
  // Gives the code of the error raised by opening, or 0 when the open succeeds.
  int OpenError(const std::string& name, FileMode mode, int number = 1) {
    return ErrorOf([&] { files_.Open(name, number, mode); });
  }
};

TEST_F(NamedDevicesTest, ModesAndOptionTexts) {
  AddAllUnits();
  struct Case {
    std::string name;
    FileMode mode;
    int error;
  };
  const std::vector<Case> cases = {
      {"kybd:", FileMode::kInput, 0},
      {"KYBD:", FileMode::kOutput, core::kBadFileMode},
      {"SCRN:", FileMode::kInput, core::kBadFileMode},
      {"SCRN:", FileMode::kOutput, 0},
      {"CONS:", FileMode::kInput, core::kBadFileMode},
      {"CONS:", FileMode::kOutput, 0},
      {"LPT1:", FileMode::kInput, core::kBadFileMode},
      {"LPT2:", FileMode::kOutput, 0},
      {"PIPE:", FileMode::kInput, core::kDeviceUnavailable},
      {"PIPE:", FileMode::kOutput, core::kDeviceUnavailable},
      // Printers: nothing or BIN.
      {"LPT1:BIN", FileMode::kOutput, 0},
      {"lpt3: bin  ", FileMode::kOutput, 0},
      {"LPT1:X", FileMode::kOutput, core::kBadFileName},
      {"LPT1:BINX", FileMode::kOutput, core::kBadFileName},
      {"LPT1:B IN", FileMode::kOutput, core::kBadFileName},
      // Serial ports: speed, parity, data bits, stop bits.
      {"COM1:9600,N,8,1", FileMode::kInput, 0},
      {"COM2:", FileMode::kOutput, 0},
      {"COM1:1200", FileMode::kOutput, 0},
      {"COM1: 300 , e , 7 ", FileMode::kInput, 0},
      {"COM1:,,,2", FileMode::kInput, 0},
      {"COM1:9601", FileMode::kInput, core::kBadFileName},
      {"COM1:9600,X", FileMode::kInput, core::kBadFileName},
      {"COM1:9600,N,9", FileMode::kInput, core::kBadFileName},
      {"COM1:9600,N,8,3", FileMode::kInput, core::kBadFileName},
      {"COM1:9600,N,8,1,X", FileMode::kInput, core::kBadFileName},
      {"COM1:fast", FileMode::kInput, core::kBadFileName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OpenError(c.name, c.mode), c.error);
    EXPECT_EQ(files_.IsOpen(1), c.error == 0);
    // Frees number 1 for the next case, and is reached after refused opens as well.
    files_.Close(1);
  }
  EXPECT_EQ(fake_.open_handles(), 0);
}

TEST_F(NamedDevicesTest, SerialPortIsSetUpFromItsOptionText) {
  AddAllUnits();
  files_.Open("COM2:1200,o,7,2", 1, FileMode::kInput);
  // The lower-case parity letter of the option text is expected in upper case in the settings.
  const platform::SerialSettings* s = fake_.UnitSettings(DeviceUnit::kSerial2);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->speed, 1200);
  EXPECT_EQ(s->parity, 'O');
  EXPECT_EQ(s->data_bits, 7);
  EXPECT_EQ(s->stop_bits, 2);
  // One serial port open once only; the other is free.
  EXPECT_EQ(OpenError("COM2:", FileMode::kOutput, 2), core::kFileAlreadyOpen);
  // Open compares the device of each record on the list, so an open COM2: does not block COM1:.
  EXPECT_EQ(OpenError("COM1:", FileMode::kOutput, 2), 0);
}

// These names pass the mode and option checks, so the error comes from the host's refusal to open
// the unit.
TEST_F(NamedDevicesTest, UnitThatIsNotThereIsUnavailable) {
  for (const std::string name : {"CONS:", "SCRN:", "LPT1:", "COM1:"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(OpenError(name, FileMode::kOutput), core::kDeviceUnavailable);
    EXPECT_FALSE(files_.IsOpen(1));
  }
  // The keyboard is tried apart because it accepts input only; for output it would fail on the
  // mode before the host was asked.
  EXPECT_EQ(OpenError("KYBD:", FileMode::kInput), core::kDeviceUnavailable);
  EXPECT_EQ(fake_.open_handles(), 0);
}

TEST_F(NamedDevicesTest, KeyboardReadsRawLinesAndHasNoEndOfFileTest) {
  fake_.AddDeviceUnit(DeviceUnit::kTerminal, "AB\r\nCD\rEF\x1aGH");
  OpenInput("KYBD:");
  EXPECT_TRUE(fake_.UnitRaw(DeviceUnit::kTerminal));
  EXPECT_EQ(ErrorOf([&] { files_.EndOfFile(1); }), core::kIllegalFunctionCall);
  // Nothing is taken after a line's CR; Ctrl-Z ends what is typed.
  EXPECT_EQ(ReadLine(), "AB");
  // The LF after the first CR was left in the input, so it becomes the first character of the next
  // line.
  EXPECT_EQ(ReadLine(), "\nCD");
  EXPECT_EQ(ReadLine(), "EF");
  EXPECT_EQ(ErrorOf([&] { ReadLine(); }), core::kInputPastEndOfFile);
  // A larger read could take bytes beyond the CR that ends the line.
  for (const auto& r : fake_.CallsOf(Op::kRead)) EXPECT_EQ(r.size, 1u);
}

// Raw mode is set after the device has been opened, so Open must close the handle itself before it
// raises; the handle count of 0 checks that.
TEST_F(NamedDevicesTest, KeyboardRefusingRawModeIsADeviceError) {
  fake_.AddDeviceUnit(DeviceUnit::kTerminal, "");
  fake_.FailCall(Op::kRawMode, 1, Condition::kHardwareFailure);
  EXPECT_EQ(OpenError("KYBD:", FileMode::kInput), core::kDeviceIoError);
  EXPECT_FALSE(files_.IsOpen(1));
  EXPECT_EQ(fake_.open_handles(), 0);
}

// Each device ends its lines in its own way, and every statement's bytes
// have reached it when the statement ends.
TEST_F(NamedDevicesTest, LinesWrittenToEachDevice) {
  struct Case {
    std::string name;
    DeviceUnit unit;
    std::string text;
    std::string delivered;
  };
  // The literals are split after 1Ah because B is a hex digit and would be read as part of the
  // escape. The 300 characters are wider than a printer line but start at column 0, so no line end
  // goes before them. SCRN: drops the NUL.
  const std::vector<Case> cases = {
      {"LPT1:", DeviceUnit::kPrinter1,
       "A\x1a"
       "B",
       "A\x1a"
       "B\r\n"},
      {"LPT3:BIN", DeviceUnit::kPrinter3, std::string(300, 'p'),
       std::string(300, 'p') + "\r\n"},
      {"CONS:", DeviceUnit::kTerminal, "ABC", "ABC\r\n"},
      {"COM1:", DeviceUnit::kSerial1, "ABC", "ABC\r"},
      // The screen, on the terminal as a stream: its CR is a new line there.
      {"SCRN:", DeviceUnit::kTerminal, std::string("A\0B", 3), "AB\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new platform for each case, since CONS: and SCRN: write to the same unit and its output
    // would add up.
    platform::fake::FakePlatform fake;
    Console console(fake);
    console.StartUp();
    TextFiles files(fake, console);
    fake.AddDeviceUnit(c.unit, "");
    files.Open(c.name, 2, FileMode::kOutput);
    files.SelectForWriting(2);
    files.WriteLine(c.text);
    EXPECT_EQ(fake.UnitOutput(c.unit), c.delivered);
    files.Close(2);
    // Closing adds nothing to what was delivered.
    EXPECT_EQ(fake.UnitOutput(c.unit), c.delivered);
    EXPECT_EQ(fake.Stdout(), "");
  }
}

// On the console's screen, SCRN: shares the cursor with the console lines,
// and so does CONS: when its terminal is the one the screen draws on; the
// console device of another terminal gets its bytes.
TEST_F(NamedDevicesTest, DevicesOnTheConsoleScreen) {
  struct Case {
    std::string name;
    bool screens_terminal;
    std::vector<std::string> rows;
    std::string delivered;
  };
  const std::string wide(45, 's');  // wider than the screen
  // The 45 characters wrap on the 40-column screen: 40 on row 2 and 5 on row 3, which puts the
  // next console line on row 4.
  const std::vector<std::string> shared = {"console", std::string(40, 's'),
                                           "sssss", "after"};
  const std::vector<Case> cases = {
      {"SCRN:", false, shared, ""},
      {"CONS:", true, shared, ""},
      {"CONS:", false, {"console", "after"}, wide + "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + (c.screens_terminal ? " on the screen's terminal"
                                              : " on another"));
    platform::fake::FakePlatform fake;
    fake.SetStdoutConsole(true);
    platform::fake::FakeDisplay& display = fake.AddDisplay(40, 25);
    display.SetCursor(1, 1);
    fake.AddDeviceUnit(DeviceUnit::kTerminal, "", c.screens_terminal);
    Console console(fake);
    console.StartUp();
    TextFiles files(fake, console);
    files.Open(c.name, 2, FileMode::kOutput);
    files.WriteLine("console");
    // The selection holds for one write statement, so "after" goes to the console again.
    files.SelectForWriting(2);
    files.WriteLine(wide);
    files.WriteLine("after");
    files.Close(2);
    // One row more than expected is read, to show that nothing was written below.
    for (std::size_t row = 1; row <= c.rows.size() + 1; ++row) {
      EXPECT_EQ(display.Text(static_cast<int>(row)),
                row <= c.rows.size() ? c.rows[row - 1] : "")
          << "row " << row;
    }
    EXPECT_EQ(fake.UnitOutput(DeviceUnit::kTerminal), c.delivered);
    EXPECT_EQ(fake.Stdout(), "");
  }
}

TEST_F(NamedDevicesTest, RefusedWriteKeepsTheDeviceOpen) {
  fake_.AddDeviceUnit(DeviceUnit::kPrinter1, "");
  OpenOutput("LPT1:");
  // Failures are set by call number: the first two writes fail and the third goes through. The
  // lost lines are not kept for later, and they leave the column at 0 because their CR was already
  // counted, so "kept" arrives without a line end before it.
  fake_.FailCall(Op::kWrite, 1, Condition::kOutOfPaper);
  fake_.FailCall(Op::kWrite, 2, Condition::kNotReady);
  EXPECT_EQ(ErrorOf([&] { WriteLine("lost"); }), core::kOutOfPaper);
  EXPECT_EQ(ErrorOf([&] { WriteLine("lost"); }), core::kDeviceTimeout);
  WriteLine("kept");
  EXPECT_EQ(fake_.UnitOutput(DeviceUnit::kPrinter1), "kept\r\n");
}

}  // namespace
}  // namespace textio
