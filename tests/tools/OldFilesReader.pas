{ Reads an old data file with the native Pascal record of its kind, as the old
  version declared it, and prints what each field holds:

    OldFilesReader KIND FILE     KIND: FUHRADY HEADERS HISTORY NADRESY USERS

  First "size S count N" (the record size and the number of whole records), then
  one line per record with its fields in declaration order: each text as
  LENGTH:HEXBYTES, each 6-byte real and date-time as the bit pattern of the double
  it reads as (Free Pascal's own conversion from Real48), each LongInt in decimal,
  each Char, Byte and Boolean as its byte's number. Unused bytes are not printed. }
program OldFilesReader;

{$mode objfpc}{$H+}

uses
  SysUtils, Real48Utils;

type
  TFuhrady = packed record
    FIRMA, CDOKL, CBANKV, AUTOR: string[15];
    POZN: string[35];
    MENA: string[3];
    TYPD, ZPUHR, BANKA: Char;
    Unused107: Byte;
    KURZ, PLATBA: Real48;
    Unused120: array[0..3] of Byte;
    DATUM: TDateTime;
    Unused132: array[0..24] of Byte;
    Deleted: Byte;
    Unused158: array[0..1] of Byte;
  end;

  THeaders = packed record
    FIRMA, CDOKL: string[15];
    ZAPLA: string[12];
    ZPDOP: string[2];
    AUTOR, UHRA, ADRDO, OBJED, ZPUHR: string[15];
    KONST: string[5];
    KURZ: Real48;
    MENA: string[3];
    POZN: string[30];
    TEXT: string[74];
    CASTKA: Real48;
    DATV, DATS, DATZ: TDateTime;
    TYPD, ARCP: Char;
    Unused282: array[0..1] of Byte;
    POCI: LongInt;
    ZKOEF, TYPST: Byte;
    ZDD, PROF: Boolean;
  end;

  THistory = packed record
    POLOZKA: string[15];
    POPIS: string[40];
    FIRMA: string[15];
    JEDN: string[3];
    typM: string[2];
    CDOKL, AUTOR: string[15];
    SKLAD: string[28];
    POZN: string[40];
    TYPP, FLAG: Char;
    NC, MC, PC, DC, KS: Real48;
    Unused214: array[0..25] of Byte;
    DATUM: TDateTime;
    DN: Byte;
    TYPD: Char;
    Unused250: array[0..1] of Byte;
  end;

  TNadresy = packed record
    FIRMA: string[15];
    FADR, KADR: string[100];
    KONT: string[60];
    EMAIL: string[30];
    WEB: string[51];
    UCET: string[20];
    TEL1, TEL2, FAX, MOBIL, SKUP, DIC: string[15];
    ICO: string[10];
    POZN: string[201];
    LASTO: TDateTime;
    HODNODB, HODNDOD, SLEVAP: Real48;
    Unused718: array[0..5] of Byte;
    DSPF, TYPST, Deleted, Unused727: Byte;
  end;

  TUsers = packed record
    USERID: string[15];
    ADR1, ADR2, ADR3, TEL, FAX: string[30];
    PASSWD, RIGHTS, Banka, CU: string[20];
    POZN: string[255];
    Unused511: array[0..15] of Byte;
    Deleted: Byte;
  end;

function T(const S: ShortString): string;
var
  I: Integer;
begin
  Result := IntToStr(Length(S)) + ':';
  for I := 1 to Length(S) do
    Result := Result + IntToHex(Ord(S[I]), 2);
  Result := Result + ' ';
end;

function D(Value: Double): string;
begin
  Result := IntToHex(PQWord(@Value)^, 16) + ' ';
end;

function R(const Value: Real48): string;
begin
  Result := D(Real2Double(Value));
end;

function B(Value: Byte): string;
begin
  Result := IntToStr(Value) + ' ';
end;

function C(Value: Char): string;
begin
  Result := B(Ord(Value));
end;

function L(Value: Boolean): string;
begin
  Result := B(PByte(@Value)^);
end;

var
  Data: file;
  Kind: string;
  Size, Count, I: Int64;
  F: TFuhrady;
  H: THeaders;
  Y: THistory;
  N: TNadresy;
  U: TUsers;
begin
  if ParamCount <> 2 then
  begin
    WriteLn(StdErr, 'usage: OldFilesReader KIND FILE');
    Halt(2);
  end;
  Kind := ParamStr(1);
  if Kind = 'FUHRADY' then Size := SizeOf(TFuhrady)
  else if Kind = 'HEADERS' then Size := SizeOf(THeaders)
  else if Kind = 'HISTORY' then Size := SizeOf(THistory)
  else if Kind = 'NADRESY' then Size := SizeOf(TNadresy)
  else if Kind = 'USERS' then Size := SizeOf(TUsers)
  else
  begin
    WriteLn(StdErr, 'unknown kind ', Kind);
    Halt(2);
  end;
  Assign(Data, ParamStr(2));
  Reset(Data, 1);
  Count := FileSize(Data) div Size;
  WriteLn('size ', Size, ' count ', Count);
  for I := 0 to Count - 1 do
  begin
    if Kind = 'FUHRADY' then
    begin
      BlockRead(Data, F, Size);
      WriteLn(T(F.FIRMA), T(F.CDOKL), T(F.CBANKV), T(F.AUTOR), T(F.POZN), T(F.MENA), C(F.TYPD), C(F.ZPUHR),
        C(F.BANKA), R(F.KURZ), R(F.PLATBA), D(F.DATUM), B(F.Deleted));
    end
    else if Kind = 'HEADERS' then
    begin
      BlockRead(Data, H, Size);
      WriteLn(T(H.FIRMA), T(H.CDOKL), T(H.ZAPLA), T(H.ZPDOP), T(H.AUTOR), T(H.UHRA), T(H.ADRDO), T(H.OBJED),
        T(H.ZPUHR), T(H.KONST), R(H.KURZ), T(H.MENA), T(H.POZN), T(H.TEXT), R(H.CASTKA), D(H.DATV), D(H.DATS),
        D(H.DATZ), C(H.TYPD), C(H.ARCP), IntToStr(H.POCI), ' ', B(H.ZKOEF), B(H.TYPST), L(H.ZDD), L(H.PROF));
    end
    else if Kind = 'HISTORY' then
    begin
      BlockRead(Data, Y, Size);
      WriteLn(T(Y.POLOZKA), T(Y.POPIS), T(Y.FIRMA), T(Y.JEDN), T(Y.typM), T(Y.CDOKL), T(Y.AUTOR), T(Y.SKLAD),
        T(Y.POZN), C(Y.TYPP), C(Y.FLAG), R(Y.NC), R(Y.MC), R(Y.PC), R(Y.DC), R(Y.KS), D(Y.DATUM), B(Y.DN),
        C(Y.TYPD));
    end
    else if Kind = 'NADRESY' then
    begin
      BlockRead(Data, N, Size);
      WriteLn(T(N.FIRMA), T(N.FADR), T(N.KADR), T(N.KONT), T(N.EMAIL), T(N.WEB), T(N.UCET), T(N.TEL1),
        T(N.TEL2), T(N.FAX), T(N.MOBIL), T(N.SKUP), T(N.DIC), T(N.ICO), T(N.POZN), D(N.LASTO), R(N.HODNODB),
        R(N.HODNDOD), R(N.SLEVAP), B(N.DSPF), B(N.TYPST), B(N.Deleted));
    end
    else
    begin
      BlockRead(Data, U, Size);
      WriteLn(T(U.USERID), T(U.ADR1), T(U.ADR2), T(U.ADR3), T(U.TEL), T(U.FAX), T(U.PASSWD), T(U.RIGHTS),
        T(U.Banka), T(U.CU), T(U.POZN), B(U.Deleted));
    end;
  end;
  Close(Data);
end.
