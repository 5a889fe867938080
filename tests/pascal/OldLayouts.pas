{ The old version's records, declared with the native Pascal types as the old
  version kept them: string[N] (a length byte and N characters), Real48, TDateTime,
  LongInt, Byte, Char and Boolean, packed. Bytes that no converter reads are
  declared as filler. The writer of the conversion tests' old files and the
  reader that checks the generated files both use these records. }
unit OldLayouts;

{$mode objfpc}{$H-}

interface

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

implementation

end.
