import { Swords } from "lucide-react";
import { useState } from "react";
import { Card, CardContent, CardHeader, CardTitle } from "@/kit/card";
import { cn } from "@/kit/cn";
import { PageHeader } from "@/kit/page-header";
import { Tabs, TabsContent, TabsList, TabsTrigger } from "@/kit/tabs";
import { BOSS_CATALOGUE } from "@/features/bosses/catalogue";

export function BossToolsView() {
  const [bossId, setBossId] = useState(BOSS_CATALOGUE[0].id);
  const boss = BOSS_CATALOGUE.find((item) => item.id === bossId) ?? BOSS_CATALOGUE[0];
  const [toolId, setToolId] = useState(boss.tools[0].id);

  return (
    <div className="flex flex-col gap-6 fade-up">
      <PageHeader
        eyebrow="Boss Tools"
        title="Boss-specific raid helpers"
        description="Pull-time decision tools, one boss at a time."
        tourTarget="bosses-header"
      />
      <div className="boss-hub">
        <Card size="sm" className="boss-list">
          <CardHeader>
            <CardTitle>Bosses · {BOSS_CATALOGUE.length}</CardTitle>
          </CardHeader>
          <CardContent className="flex flex-col gap-1">
            {BOSS_CATALOGUE.map((item) => (
              <button
                key={item.id}
                type="button"
                className={cn("boss-list-item", item.id === boss.id && "is-selected")}
                onClick={() => {
                  setBossId(item.id);
                  setToolId(item.tools[0].id);
                }}
              >
                <Swords className="size-4 shrink-0" />
                <span className="flex min-w-0 flex-col text-left">
                  <span className="eyebrow">{item.raid}</span>
                  <span className="h3">{item.name}</span>
                  <span className="boss-tags">{item.roleTags.join(" · ")}</span>
                </span>
              </button>
            ))}
          </CardContent>
        </Card>
        <Card className="boss-detail">
          <CardHeader>
            <div className="eyebrow">
              {boss.raid} · {boss.roleTags.join(" · ")}
            </div>
            <div className="h2">{boss.name}</div>
          </CardHeader>
          <CardContent>
            <Tabs value={toolId} onValueChange={setToolId}>
              <TabsList variant="line">
                {boss.tools.map((tool) => (
                  <TabsTrigger key={tool.id} value={tool.id}>
                    {tool.status === "live" && <span className="boss-live-dot" aria-hidden="true" />}
                    {tool.name}
                  </TabsTrigger>
                ))}
              </TabsList>
              {boss.tools.map((tool) => (
                <TabsContent key={tool.id} value={tool.id} className="pt-4">
                  <tool.component />
                </TabsContent>
              ))}
            </Tabs>
          </CardContent>
        </Card>
      </div>
    </div>
  );
}
