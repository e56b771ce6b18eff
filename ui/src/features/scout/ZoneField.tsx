import { useState } from "react";
import { Input } from "@/kit/input";
import { zoneValueText } from "@/features/scout/scoutScoring";
import type { ZoneChoice } from "@/features/scout/zoneChoice";
import type { ZoneSummary } from "@/native/records";

type ZoneFieldProps = {
  label: "Primary" | "Fallback";
  value: ZoneChoice;
  zones: ZoneSummary[];
  // The text as typed, for the service's zone list to resolve.
  onCommit: (text: string) => void;
};

const fieldTextOf = (value: ZoneChoice) => value.input || (value.id === null ? "" : String(value.id));

// Commits on leaving the field or on Enter.
export function ZoneField({ label, value, zones, onCommit }: ZoneFieldProps) {
  const storedText = fieldTextOf(value);
  const [text, setText] = useState(storedText);
  const [shownText, setShownText] = useState(storedText);
  if (shownText !== storedText) {
    setShownText(storedText);
    setText(storedText);
  }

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
        onBlur={() => onCommit(text)}
        onKeyDown={(event) => {
          if (event.key === "Enter") event.currentTarget.blur();
        }}
      />
    </label>
  );
}
