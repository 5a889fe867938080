{ Writes old-format records with the native Pascal types, as the old version kept
  them, and beside them the values it stored, read back from the bytes written:

    OldRecordsWriter FOLDER  ->  FOLDER/OLD.DTA and FOLDER/expected.txt

  expected.txt: "size S" (the record size), "count N", then one line per record:
  each text as LENGTH:HEXBYTES, the 6-byte real and the date-time as the bit
  pattern of the double they read back as (Free Pascal's own conversion from
  Real48), then the LongInt, the Byte, the Char code and the raw Boolean byte. }
program OldRecordsWriter;

{$mode objfpc}{$H-}

uses
  SysUtils, Real48Utils;

type
  TOldRecord = packed record
    Name: string[20];
    Empty: string[5];
    Full: string[8];
    Amount: Real48;
    Stamp: TDateTime;
    Count: LongInt;
    Level: Byte;
    Mark: Char;
    Active: Boolean;
  end;

const
  N = 8;
  { "Příliš žluťoučký kůň" in Windows-1250: exactly the capacity of Name. }
  CzechFull = 'P'#$F8#$ED'li'#$9A' '#$9E'lu'#$9D'ou'#$E8'k'#$FD' k'#$F9#$F2;
  Names: array[0..N - 1] of string[20] = (
    CzechFull, 'x', '', #$8A'koda', 'A B', #0#1#2, 'Ostrava', #$C8'esk'#$E1);
  Fulls: array[0..N - 1] of string[8] = (
    'ABCDEFGH', '', 'abc', #$BE#$BE#$BE#$BE#$BE#$BE#$BE#$BE, '12345678', 'z', '', 'END');
  Amounts: array[0..N - 1] of Double = (
    12.5, -1234.56, 0, 1.7e38, 3.0e-39, 1 / 3, 123456789.123, -0.5);
  Counts: array[0..N - 1] of LongInt = (
    123456, Low(LongInt), High(LongInt), -1, 0, 1, 2000000000, -77);
  Levels: array[0..N - 1] of Byte = (0, 255, 1, 128, 7, 42, 99, 200);
  Marks: array[0..N - 1] of Char = ('A', #0, #$9A, ' ', 'z', #$FF, '0', #13);
  Flags: array[0..N - 1] of Byte = (1, 0, 7, 1, 0, 255, 1, 0);

function TextField(const S: ShortString): string;
var
  I: Integer;
begin
  Result := IntToStr(Length(S)) + ':';
  for I := 1 to Length(S) do
    Result := Result + IntToHex(Ord(S[I]), 2);
end;

function Bits(D: Double): string;
begin
  Result := IntToHex(PQWord(@D)^, 16);
end;

function StampOf(I: Integer): TDateTime;
begin
  case I of
    0: Result := ComposeDateTime(EncodeDate(2024, 2, 29), EncodeTime(13, 45, 30, 0));
    1: Result := ComposeDateTime(EncodeDate(1850, 6, 15), EncodeTime(6, 30, 0, 0));
    2: Result := 0;
    3: Result := EncodeDate(1899, 12, 29);
    4: Result := ComposeDateTime(EncodeDate(1, 1, 1), EncodeTime(23, 59, 59, 999));
    5: Result := EncodeDate(1900, 1, 1);
    6: Result := ComposeDateTime(EncodeDate(2000, 1, 1), EncodeTime(12, 0, 0, 0));
  else
    Result := ComposeDateTime(EncodeDate(9999, 12, 31), EncodeTime(0, 0, 1, 0));
  end;
end;

var
  Folder: string;
  Data: file;
  Expected: Text;
  R: TOldRecord;
  I: Integer;
begin
  if ParamCount <> 1 then
  begin
    WriteLn(StdErr, 'usage: OldRecordsWriter FOLDER');
    Halt(2);
  end;
  Folder := IncludeTrailingPathDelimiter(ParamStr(1));
  Assign(Data, Folder + 'OLD.DTA');
  Rewrite(Data, 1);
  Assign(Expected, Folder + 'expected.txt');
  Rewrite(Expected);
  WriteLn(Expected, 'size ', SizeOf(TOldRecord));
  WriteLn(Expected, 'count ', N);
  for I := 0 to N - 1 do
  begin
    { Filler that a reader must never take for text. }
    FillChar(R, SizeOf(R), $A5);
    R.Name := Names[I];
    R.Empty := '';
    R.Full := Fulls[I];
    { The Real48 conversion does not give zero as six zero bytes. }
    if Amounts[I] = 0 then
      FillChar(R.Amount, SizeOf(R.Amount), 0)
    else
      R.Amount := Amounts[I];
    R.Stamp := StampOf(I);
    R.Count := Counts[I];
    R.Level := Levels[I];
    R.Mark := Marks[I];
    PByte(@R.Active)^ := Flags[I];
    BlockWrite(Data, R, SizeOf(R));
    WriteLn(Expected, TextField(R.Name), ' ', TextField(R.Empty), ' ', TextField(R.Full), ' ',
      Bits(Real2Double(R.Amount)), ' ', Bits(R.Stamp), ' ', R.Count, ' ', R.Level, ' ', Ord(R.Mark), ' ',
      PByte(@R.Active)^);
  end;
  Close(Expected);
  Close(Data);
end.
