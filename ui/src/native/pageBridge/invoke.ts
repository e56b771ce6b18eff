// A command call from the page: the name, the arguments as JSON text, the names of the texts the
// page holds and the window's bridge key go to the shell's message handler, and its one reply
// settles the call. The shell answers only messages with the key it installed the bridge with, so
// a frame of another page inside this one, which can reach the handler but not this closure, gets
// no answer.
import type { HeldTexts } from "@/native/pageBridge/heldTexts";

export interface MessageHandler {
  postMessage(message: string): Promise<unknown>;
}

// The text a failure rejects with: a text as it is, an error by its message.
export function rejectionText(error: unknown): string {
  if (typeof error === "string") return error;
  const message = messageOf(error);
  return message ?? String(error);
}

const messageOf = (error: unknown): string | null =>
  error && typeof (error as { message?: unknown }).message === "string" ? (error as { message: string }).message : null;

// "=" and the answer's JSON text, or "~" and [{name: text, …}, the answer with those texts by name].
export function readAnswer(text: string, held: HeldTexts): unknown {
  if (text[0] === "=") return JSON.parse(text.slice(1));
  const [texts, answer] = JSON.parse(text.slice(1)) as [Record<string, string>, unknown];
  held.keep(texts);
  return held.restore(answer);
}

export function makeInvoke(handler: MessageHandler, held: HeldTexts, key: string) {
  return (name: string, args?: unknown): Promise<unknown> => {
    let argsText: string;
    try {
      argsText = JSON.stringify(args === undefined ? {} : args);
    } catch (error) {
      return Promise.reject(rejectionText(error));
    }
    const names = held.names();
    held.pin(names, 1);
    // Every reply arrives as the text of a rejection (see page_reply.cpp): "=" or "~" and the
    // answer, or "!" and the error text. Other rejections come from WebKit itself, and a
    // resolution only when a reply was lost.
    return handler
      .postMessage(JSON.stringify({ name: String(name), args: argsText, held: names, key }))
      .then(
        () => {
          throw "the app sent no readable answer to " + String(name);
        },
        (error: unknown) => {
          const text = messageOf(error);
          if (text === null || !"=~!".includes(text[0])) throw rejectionText(error);
          if (text[0] === "!") throw text.slice(1);
          try {
            return readAnswer(text, held);
          } catch (parseError) {
            throw rejectionText(parseError);
          }
        },
      )
      .finally(() => {
        held.pin(names, -1);
        held.trim();
      });
  };
}
