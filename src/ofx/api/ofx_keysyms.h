/*
 * Defines the numeric key codes that key actions carry, as plain integer macros with no types or
 * functions. Printable keys use their ASCII code, so kOfxKey_A is 0x41 and kOfxKey_a is 0x61,
 * which lets code compare a key code directly with a character literal. Non-printing keys sit in
 * the 0xFF00 block, and a few codes have two names.
 */
#ifndef VITREL_OFX_KEYSYMS_H
#define VITREL_OFX_KEYSYMS_H

/*
 * OFX C API: key symbols carried by kOfxPropKeySym in key actions. They follow
 * the X11 keysym table: printable ASCII keys are their ASCII code, Latin-1 keys
 * 0xA0-0xFF, function and navigation keys 0xFF00 upwards.
 */

/* A key that produced a UTF-8 string but has no symbol. */
#define kOfxKey_Unknown 0x0

/* These are the first and last codes of the Latin-1 range, so a test such as code >=
   kOfxKey_nobreakspace && code <= kOfxKey_ydiaeresis covers that whole block. */
#define kOfxKey_nobreakspace 0xa0
#define kOfxKey_ydiaeresis 0xff

/* Several editing keys are 0xFF00 plus their ASCII control code: BackSpace 0xFF08 matches ASCII 8,
   Tab 0xFF09 matches 9, Return 0xFF0D matches 13 and Escape 0xFF1B matches 27. */
#define kOfxKey_BackSpace 0xFF08
#define kOfxKey_Tab 0xFF09
#define kOfxKey_Return 0xFF0D
#define kOfxKey_Escape 0xFF1B
#define kOfxKey_Home 0xFF50
#define kOfxKey_Left 0xFF51
#define kOfxKey_Up 0xFF52
#define kOfxKey_Right 0xFF53
#define kOfxKey_Down 0xFF54
/* Prior and Page_Up share 0xFF55, and Next and Page_Down share 0xFF56, so a switch on key codes
   cannot list both names of a pair as separate cases, because the compiler rejects duplicate case
   values. */
#define kOfxKey_Prior 0xFF55
#define kOfxKey_Page_Up 0xFF55
#define kOfxKey_Next 0xFF56
#define kOfxKey_Page_Down 0xFF56
#define kOfxKey_End 0xFF57
#define kOfxKey_Insert 0xFF63
/* Keypad Enter has its own code, 0xFF8D, separate from Return's 0xFF0D, so code that accepts
   either key must test both. */
#define kOfxKey_KP_Enter 0xFF8D
/* F1 to F12 are consecutive, so code - kOfxKey_F1 + 1 gives the function-key number; for example,
   0xFFC2 - 0xFFBE + 1 is 5. */
#define kOfxKey_F1 0xFFBE
#define kOfxKey_F2 0xFFBF
#define kOfxKey_F3 0xFFC0
#define kOfxKey_F4 0xFFC1
#define kOfxKey_F5 0xFFC2
#define kOfxKey_F6 0xFFC3
#define kOfxKey_F7 0xFFC4
#define kOfxKey_F8 0xFFC5
#define kOfxKey_F9 0xFFC6
#define kOfxKey_F10 0xFFC7
#define kOfxKey_F11 0xFFC8
#define kOfxKey_F12 0xFFC9
/* Left and right modifiers have separate codes, and for Shift, Control, Meta, Alt and Super the
   right code is the left code plus one, so a test for "any Shift" must accept both codes. */
#define kOfxKey_Shift_L 0xFFE1
#define kOfxKey_Shift_R 0xFFE2
#define kOfxKey_Control_L 0xFFE3
#define kOfxKey_Control_R 0xFFE4
#define kOfxKey_Caps_Lock 0xFFE5
#define kOfxKey_Meta_L 0xFFE7
#define kOfxKey_Meta_R 0xFFE8
#define kOfxKey_Alt_L 0xFFE9
#define kOfxKey_Alt_R 0xFFEA
#define kOfxKey_Super_L 0xFFEB
#define kOfxKey_Super_R 0xFFEC
/* Delete sits at the top of the block, 0xFFFF, away from the other editing keys such as Insert at
   0xFF63, so a range test over the navigation keys will not include it. */
#define kOfxKey_Delete 0xFFFF

/* Printable ASCII from space 0x20 to tilde 0x7e, one macro per character, so each code equals the
   character's own value; for example, kOfxKey_space == ' '. */
#define kOfxKey_space 0x20
#define kOfxKey_exclam 0x21
#define kOfxKey_quotedbl 0x22
#define kOfxKey_numbersign 0x23
#define kOfxKey_dollar 0x24
#define kOfxKey_percent 0x25
#define kOfxKey_ampersand 0x26
#define kOfxKey_apostrophe 0x27
#define kOfxKey_parenleft 0x28
#define kOfxKey_parenright 0x29
#define kOfxKey_asterisk 0x2a
#define kOfxKey_plus 0x2b
#define kOfxKey_comma 0x2c
#define kOfxKey_minus 0x2d
#define kOfxKey_period 0x2e
#define kOfxKey_slash 0x2f
/* Digits are consecutive from 0x30, so code - kOfxKey_0 gives the digit; for example, kOfxKey_7
   (0x37) gives 7. */
#define kOfxKey_0 0x30
#define kOfxKey_1 0x31
#define kOfxKey_2 0x32
#define kOfxKey_3 0x33
#define kOfxKey_4 0x34
#define kOfxKey_5 0x35
#define kOfxKey_6 0x36
#define kOfxKey_7 0x37
#define kOfxKey_8 0x38
#define kOfxKey_9 0x39
#define kOfxKey_colon 0x3a
#define kOfxKey_semicolon 0x3b
#define kOfxKey_less 0x3c
#define kOfxKey_equal 0x3d
#define kOfxKey_greater 0x3e
#define kOfxKey_question 0x3f
#define kOfxKey_at 0x40
/* Upper- and lower-case letters differ by 0x20 (kOfxKey_A is 0x41 and kOfxKey_a is 0x61), so a
   case-insensitive check must test both ranges or fold one onto the other. */
#define kOfxKey_A 0x41
#define kOfxKey_B 0x42
#define kOfxKey_C 0x43
#define kOfxKey_D 0x44
#define kOfxKey_E 0x45
#define kOfxKey_F 0x46
#define kOfxKey_G 0x47
#define kOfxKey_H 0x48
#define kOfxKey_I 0x49
#define kOfxKey_J 0x4a
#define kOfxKey_K 0x4b
#define kOfxKey_L 0x4c
#define kOfxKey_M 0x4d
#define kOfxKey_N 0x4e
#define kOfxKey_O 0x4f
#define kOfxKey_P 0x50
#define kOfxKey_Q 0x51
#define kOfxKey_R 0x52
#define kOfxKey_S 0x53
#define kOfxKey_T 0x54
#define kOfxKey_U 0x55
#define kOfxKey_V 0x56
#define kOfxKey_W 0x57
#define kOfxKey_X 0x58
#define kOfxKey_Y 0x59
#define kOfxKey_Z 0x5a
#define kOfxKey_bracketleft 0x5b
#define kOfxKey_backslash 0x5c
#define kOfxKey_bracketright 0x5d
#define kOfxKey_asciicircum 0x5e
#define kOfxKey_underscore 0x5f
#define kOfxKey_grave 0x60
#define kOfxKey_a 0x61
#define kOfxKey_b 0x62
#define kOfxKey_c 0x63
#define kOfxKey_d 0x64
#define kOfxKey_e 0x65
#define kOfxKey_f 0x66
#define kOfxKey_g 0x67
#define kOfxKey_h 0x68
#define kOfxKey_i 0x69
#define kOfxKey_j 0x6a
#define kOfxKey_k 0x6b
#define kOfxKey_l 0x6c
#define kOfxKey_m 0x6d
#define kOfxKey_n 0x6e
#define kOfxKey_o 0x6f
#define kOfxKey_p 0x70
#define kOfxKey_q 0x71
#define kOfxKey_r 0x72
#define kOfxKey_s 0x73
#define kOfxKey_t 0x74
#define kOfxKey_u 0x75
#define kOfxKey_v 0x76
#define kOfxKey_w 0x77
#define kOfxKey_x 0x78
#define kOfxKey_y 0x79
#define kOfxKey_z 0x7a
#define kOfxKey_braceleft 0x7b
#define kOfxKey_bar 0x7c
#define kOfxKey_braceright 0x7d
#define kOfxKey_asciitilde 0x7e

#endif /* VITREL_OFX_KEYSYMS_H */
