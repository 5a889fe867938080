{ Reads an old data file with the native Pascal record of its kind (OldLayouts),
  as the old version declared it, and prints what each field holds:

    OldFilesReader KIND FILE     KIND: FUHRADY HEADERS HISTORY NADRESY USERS

  First "size S count N" (the record size and the number of whole records), then
  one line per record with its fields in declaration order: each text as
  LENGTH:HEXBYTES, each 6-byte real and date-time as the bit pattern of the double
  it reads as (Free Pascal's own conversion from Real48), each LongInt in decimal,
  each Char, Byte and Boolean as its byte's number. Unused bytes are not printed. }
program OldFilesReader;

{$mode objfpc}{$H+}

uses
  SysUtils, Real48Utils, OldLayouts;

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
