#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Pindrel developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""A CLIPBOARD owner for the tests, well-behaved or hostile on request.

It takes the clipboard of $DISPLAY, prints "ready" once it holds it, and
answers requests until it is killed or loses the clipboard. The text comes
from standard input (UTF-8) and is served as UTF8_STRING unless told
otherwise; every option makes it misbehave in one way.
"""

import argparse
import sys
import time

from Xlib import X, Xatom, display
from Xlib.protocol import event

# A request without BIG-REQUESTS carries at most 256 KiB: larger values are
# written in pieces, the first replacing and the rest appending.
PIECE = 256000


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--type", default="UTF8_STRING",
                        help="the type the text is answered with, whatever was asked")
    parser.add_argument("--format", type=int, default=8, choices=(8, 16, 32),
                        help="the format of the answer")
    parser.add_argument("--offer", default="UTF8_STRING",
                        help="comma-separated targets offered besides TARGETS")
    parser.add_argument("--serve", default=None,
                        help="comma-separated targets answered with the text (default: --offer)")
    parser.add_argument("--ignore-targets", action="store_true",
                        help="never answer a request for TARGETS")
    parser.add_argument("--refuse-targets", action="store_true",
                        help="refuse every request for TARGETS")
    parser.add_argument("--targets-delay", type=float, default=0.0,
                        help="seconds from the request to the answer to TARGETS")
    parser.add_argument("--targets-count", type=int, default=0,
                        help="pad the target list to this many atoms, the offered ones last")
    parser.add_argument("--incr", type=int, default=0,
                        help="send the text in INCR pieces of this many bytes")
    parser.add_argument("--piece-delay", type=float, default=0.0,
                        help="seconds to wait before each INCR piece")
    parser.add_argument("--endless", action="store_true",
                        help="an INCR transfer that never ends")
    parser.add_argument("--announce", type=int, default=None,
                        help="the size an INCR transfer announces (default: the text's)")
    return parser.parse_args()


class Owner:
    def __init__(self, options, text):
        self.options = options
        self.text = text
        self.display = display.Display()
        self.window = self.display.screen().root.create_window(
            0, 0, 1, 1, 0, X.CopyFromParent, event_mask=X.PropertyChangeMask)
        atom = self.display.intern_atom
        self.clipboard = atom("CLIPBOARD")
        self.targets = atom("TARGETS")
        self.incr = atom("INCR")
        self.answer_type = atom(options.type)
        offered = [atom(name) for name in options.offer.split(",") if name]
        served = options.serve.split(",") if options.serve is not None else None
        self.served = set(offered if served is None else [atom(n) for n in served if n])
        padding = max(0, options.targets_count - len(offered) - 1)
        # Atoms that exist on every server, repeated: none of them is text.
        filler = [Xatom.PRIMARY, Xatom.SECONDARY, Xatom.ARC, Xatom.BITMAP]
        self.target_list = ([self.targets] + [filler[i % len(filler)] for i in range(padding)]
                            + offered)
        # INCR transfers in progress: (requestor, property) -> next offset.
        self.transfers = {}

    def run(self):
        self.window.set_selection_owner(self.clipboard, X.CurrentTime)
        self.display.flush()
        if self.display.get_selection_owner(self.clipboard) != self.window:
            sys.exit("could not take the clipboard")
        print("ready", flush=True)
        while True:
            received = self.display.next_event()
            if received.type == X.SelectionRequest:
                self.answer(received)
            elif received.type == X.SelectionClear:
                return
            elif received.type == X.PropertyNotify and received.state == X.PropertyDelete:
                self.send_next_piece(received.window, received.atom)

    def answer(self, request):
        requestor = request.requestor
        prop = request.property if request.property != X.NONE else request.target
        if request.target == self.targets:
            if self.options.ignore_targets:
                return
            if self.options.refuse_targets:
                self.notify(request, X.NONE)
                return
            asked = time.monotonic()
            self.write(requestor, prop, Xatom.ATOM, 32, self.target_list)
            self.display.sync()
            time.sleep(max(0.0, asked + self.options.targets_delay - time.monotonic()))
        elif request.target in self.served:
            data = self.encoded()
            if self.options.incr > 0:
                announced = self.options.announce if self.options.announce is not None else len(data)
                requestor.change_attributes(event_mask=X.PropertyChangeMask)
                self.transfers[(requestor.id, prop)] = 0
                requestor.change_property(prop, self.incr, 32, [announced])
            else:
                self.write(requestor, prop, self.answer_type, self.options.format, data)
        else:
            prop = X.NONE
        self.notify(request, prop)

    def encoded(self):
        if self.options.format == 8:
            return self.text
        unit = self.options.format // 8
        return [int.from_bytes(self.text[i:i + unit], "little")
                for i in range(0, len(self.text) - unit + 1, unit)]

    def write(self, requestor, prop, prop_type, prop_format, data):
        step = PIECE // (prop_format // 8)
        requestor.change_property(prop, prop_type, prop_format, data[:step])
        for start in range(step, len(data), step):
            requestor.change_property(prop, prop_type, prop_format, data[start:start + step],
                                      X.PropModeAppend)

    def notify(self, request, prop):
        request.requestor.send_event(event.SelectionNotify(
            time=request.time, requestor=request.requestor, selection=request.selection,
            target=request.target, property=prop))
        self.display.flush()

    def send_next_piece(self, window, prop):
        key = (window.id, prop)
        if key not in self.transfers:
            return
        time.sleep(self.options.piece_delay)
        offset = self.transfers[key]
        size = self.options.incr
        if self.options.endless:
            piece = (self.text * (size // max(1, len(self.text)) + 1))[:size]
        else:
            piece = self.text[offset:offset + size]
        self.transfers[key] = offset + len(piece)
        if not piece:
            del self.transfers[key]
        window.change_property(prop, self.answer_type, 8, piece)
        self.display.flush()


def main():
    options = parse_arguments()
    Owner(options, sys.stdin.buffer.read()).run()


if __name__ == "__main__":
    main()
