/* Lucro Líquido = Lucro Bruto - Total das Despesas
   % sobre Vendas = Lucro liquido / Soma valor Vendas * 100
   (o total das despesas chega como creditos menos debitos, por isso e somado) */
select t.lucro_bruto
,      t.lucro_liquido
,      case when (nvl(:valor_Venda,0) <> 0) then ((t.lucro_liquido/:valor_Venda)*100) else 0 end perc_sobre_Faturamento
  from (select tmp.lucro_bruto
        ,      (nvl(tmp.lucro_bruto,0)+ nvl(tmp.total_despesas,0))lucro_liquido
          from (select :lucro_bruto lucro_bruto
                ,      :total_despesas total_despesas
                  from tavro.dual) tmp
       ) t
