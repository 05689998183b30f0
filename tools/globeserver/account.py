# -*- coding: utf-8 -*-
"""The account server: the login POST "/zedore/" (HTTPS) and the connection test
"/cgi-bin/contest.pl".

The login form holds "account" (or "zsv_account" for a school login), "pwd", "school_id"
and "app". The globe sends its values as the percent-encoding of their UTF-8 bytes read as
Latin-1; they are decoded the same way round. The answer is a text of brace-delimited blocks
of "name":"value" pairs, with "loginok" 1 for a granted login, the account's product code
"akz", its atlas numbers "CORE_NR" and a product id "P_ID".

Switch "login": normal, noanswer (no "loginok"), refused ("loginok" 0), noatlas (granted but
no atlas and no product id)."""

import urllib.parse

CONNECTION_MARKER = b"TPXCONOK"

# Sample accounts: user name -> password and answer blocks.
ACCOUNTS = {
    "lehrer": ("tafel42", ['{"loginok":"1","akz":"WA21","CORE_NR":"null"}',
                           '{"core_nr":"623502","P_ID":"7001"}']),
    "müller": ("kreide", ['{"loginok":"1","CORE_NR":"623517"}']),
    "Schüler-Gruppe Süd": ("tafel42", ['{"loginok":"1","akz":"WA21","CORE_NR":"null"}',
                                       '{"core_nr":"623502","P_ID":"7001"}']),
}
SCHOOL_ACCOUNTS = {
    "klasse7b": ("schule", ['{"loginok":"1","CORE_NR":"623510"}']),
}


def form_value(text):
    """A form value as the globe encodes it: percent-decoded UTF-8 of Latin-1 text."""
    data = urllib.parse.unquote_to_bytes(text.replace("+", " "))
    try:
        return data.decode("utf-8").encode("latin-1").decode("utf-8")
    except (UnicodeDecodeError, UnicodeEncodeError):
        return data.decode("latin-1")


def parse_form(body):
    fields = {}
    for pair in body.decode("ascii", "replace").split("&"):
        name, _, value = pair.partition("=")
        if name:
            fields[name] = form_value(value)
    return fields


def login(body, mode):
    fields = parse_form(body)
    if mode == "noanswer":
        return b'{"status":"error"}'
    if fields.get("app") != "veltmar":
        return b'{"loginok":"0","reason":"app"}'
    if "zsv_account" in fields:
        user, table = fields["zsv_account"], SCHOOL_ACCOUNTS
    else:
        user, table = fields.get("account", ""), ACCOUNTS
    entry = table.get(user)
    if mode == "refused" or not entry or entry[0] != fields.get("pwd"):
        return b'{"loginok":"0"}'
    if mode == "noatlas":
        return b'{"loginok":"1"}'
    return "".join(entry[1]).encode("utf-8")


def contest(marker_mode):
    if marker_mode == "wrong":
        return b"TPXCONNO wrong server\n"
    if marker_mode == "short":
        return CONNECTION_MARKER[:7]
    return CONNECTION_MARKER + b" Sphaerix test server\n"
