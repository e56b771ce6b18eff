import { useState } from "react";
import { Input } from "@/kit/input";
import { ipcApi } from "@/native/ipcApi";
import { zoneValueText } from "@/features/scout/scoutScoring";
import type { ZoneSummary } from "@/native/records";

export interface ZoneChoice {
  input: string;
  id: number | null;
  segment: string;
}

type ZoneFieldProps = {
  label: "Primary" | "Fallback";
  value: ZoneChoice;
  zones: ZoneSummary[];
  onCommit: (next: ZoneChoice) => void;
};

const fieldTextOf = (value: ZoneChoice) => value.input || (value.id === null ? "" : String(value.id));

// Commits on leaving the field or on Enter; the typed text is resolved by the service's zone list.
export function ZoneField({ label, value, zones, onCommit }: ZoneFieldProps) {
  const storedText = fieldTextOf(value);
  const [text, setText] = useState(storedText);
  const [shownText, setShownText] = useState(storedText);
  if (shownText !== storedText) {
    setShownText(storedText);
    setText(storedText);
  }

  const commit = async () => {
    if (text.trim() === "") {
      onCommit({ input: "", id: null, segment: "all" });
      return;
    }
    try {
      const resolved = await ipcApi.scoutResolveZone(text);
      onCommit({ input: text, id: resolved?.id ?? null, segment: resolved?.segment ?? "all" });
    } catch {
      onCommit({ input: text, id: null, segment: "all" });
    }
  };

  return (
    <label className="flex flex-col gap-1 text-sm">
      <span className="flex items-center justify-between gap-2">
        <span>{`${label} zone`}</span>
        <span className="mono text-xs text-[var(--text-secondary)]" data-zone-value={label}>
          {zoneValueText(value.id, value.segment, zones)}
        </span>
      </span>
      <Input
        aria-label={`${label} zone`}
        value={text}
        placeholder="latest, zone id, URL, or name"
        onChange={(event) => setText(event.target.value)}
        onBlur={() => void commit()}
        onKeyDown={(event) => {
          if (event.key === "Enter") event.currentTarget.blur();
        }}
      />
    </label>
  );
}
