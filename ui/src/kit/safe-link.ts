import { shellApi } from "@/native/ipcApi";

// Links that come from outside the page (server data, the coach, the scout) only ever open on http or https.
export function safeExternalUrl(value: unknown): string | null {
  if (typeof value !== "string") return null;
  try {
    const url = new URL(value.trim());
    return url.protocol === "http:" || url.protocol === "https:" ? url.href : null;
  } catch {
    return null;
  }
}

// Opens an outside link with the system; refuses any other scheme.
export async function openExternalLink(value: unknown): Promise<void> {
  const url = safeExternalUrl(value);
  if (!url) throw "This link cannot be opened.";
  await shellApi.openUrl(url);
}
