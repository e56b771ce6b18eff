import { RefreshCw } from "lucide-react";
import { Button } from "@/kit/button";
import { Card, CardContent } from "@/kit/card";
import { zoneChoiceOf, type ZoneSlot } from "@/features/scout/zoneChoice";
import { ZoneField } from "@/features/scout/ZoneField";
import type { ScoutConfig, ZoneSummary } from "@/native/records";

type ScoutSettingsPanelProps = {
  settings: ScoutConfig;
  zones: ZoneSummary[];
  // Takes the changed fields only: a zone answer that arrives late must not undo a change made meanwhile.
  onChange: (patch: Partial<ScoutConfig>) => void;
  // A zone field's text, for the service to resolve.
  onZoneCommit: (slot: ZoneSlot, text: string) => void;
  onRescore: () => void;
};

const REFERENCE_ROWS: [string, string][] = [
  ["Snapshot prefix", "ZAZUV1:"],
  ["Slash command", "/qmw scout"],
  ["Server proxy", "/v1/scout/score"],
  ["Warcraft Logs", "Latest raid zone"],
];

export function ScoutSettingsPanel({ settings, zones, onChange, onZoneCommit, onRescore }: ScoutSettingsPanelProps) {
  return (
    <Card size="sm" data-testid="scout-settings">
      <CardContent className="grid gap-6 md:grid-cols-3">
        <section className="flex flex-col gap-3">
          <div className="eyebrow">Zones</div>
          <ZoneField
            label="Primary"
            value={zoneChoiceOf(settings, "primary")}
            zones={zones}
            onCommit={(text) => onZoneCommit("primary", text)}
          />
          <ZoneField
            label="Fallback"
            value={zoneChoiceOf(settings, "fallback")}
            zones={zones}
            onCommit={(text) => onZoneCommit("fallback", text)}
          />
        </section>
        <section className="flex flex-col gap-3">
          <div className="eyebrow">Scoring</div>
          <Slider label="TAKE ≥" value={settings.threshold} onChange={(value) => onChange({ threshold: value })} />
          <Slider
            label="PASS <"
            value={settings.passThreshold}
            onChange={(value) => onChange({ passThreshold: value })}
          />
          <Slider
            label="Coverage"
            suffix="%"
            step={5}
            value={Math.round(settings.coverageRatio * 100)}
            onChange={(value) => onChange({ coverageRatio: value / 100 })}
          />
          <Button variant="outline" size="sm" className="w-fit" onClick={onRescore}>
            <RefreshCw />
            Re-score
          </Button>
        </section>
        <section className="flex flex-col gap-2">
          <div className="eyebrow">Reference</div>
          <dl className="grid grid-cols-[auto_1fr] gap-x-3 gap-y-1 text-sm">
            {REFERENCE_ROWS.map(([term, detail]) => (
              <div key={term} className="contents">
                <dt className="text-[var(--text-secondary)]">{term}</dt>
                <dd className="mono">{detail}</dd>
              </div>
            ))}
          </dl>
        </section>
      </CardContent>
    </Card>
  );
}

type SliderProps = { label: string; value: number; onChange: (value: number) => void; step?: number; suffix?: string };

function Slider({ label, value, onChange, step = 1, suffix = "" }: SliderProps) {
  return (
    <label className="flex flex-col gap-1 text-sm">
      <span className="flex justify-between">
        <span>{label}</span>
        <span className="mono">{`${value}${suffix}`}</span>
      </span>
      <input
        type="range"
        aria-label={label}
        min={0}
        max={100}
        step={step}
        value={value}
        onChange={(event) => onChange(Number(event.target.value))}
      />
    </label>
  );
}
